"""The release build of the quillon command, for the scripts that time or sweep it."""

import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def build_release():
    """Builds the release command through the root script; returns its path."""
    built = subprocess.run([str(ROOT / "quillon"), "convert", "--help"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if built.returncode != 0:
        sys.exit(f"cannot build the quillon command:\n{built.stderr}")
    return str(ROOT / "build-release" / "cli" / "quillon")
