/*
 * Turns a user's file into UTF-8 text with CR LF after every line, and writes text back as UTF-8
 * with a byte-order mark. Reading runs readBytes, then decodeText (byte-order mark first, then a
 * UTF-8 validity check, else Windows-1252), then joinLinesCrLf. readTextFile turns any EFileError
 * into an empty text. saveTextFile writes a temporary file beside the target, moves an existing
 * file to a timestamped backup only after that write succeeded, then renames the temporary over
 * the target, removing the temporary on each failure.
 */
#include "workbench/text_files.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <utf8proc.h>

#include "translate/text_case.h"

namespace quillon {

namespace fs = std::filesystem;

namespace {

const char kUtf8Bom[] = "\xEF\xBB\xBF";

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their C1 code.
const char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Four bytes hold any code point up to U+10FFFF, the largest one the decoders here produce.
void appendUtf8(std::string& out, char32_t cp) {
  utf8proc_uint8_t encoded[4];
  utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), encoded);
  out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
}

std::string fromWindows1252(const std::string& bytes, size_t from) {
  std::string out;
  out.reserve(bytes.size() - from);
  for (size_t i = from; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80)
      out.push_back(static_cast<char>(b));
    else
      appendUtf8(out, b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
  }
  return out;
}

// Unpaired surrogates become U+FFFD.
std::string fromUtf16(const std::string& bytes, size_t from, bool bigEndian) {
  std::string out;
  auto unit = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]),
               b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  // A trailing odd byte is dropped, since it cannot form a whole unit.
  for (size_t i = from; i + 1 < bytes.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        appendUtf8(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, cp >= 0xD800 && cp < 0xE000 ? 0xFFFD : cp);
  }
  return out;
}

std::string readBytes(const std::string& path) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec) throw EFileError("cannot read " + path + ": " + ec.message());
  if (fs::is_directory(status)) throw EFileError("cannot read " + path + ": it is a directory");
  // A device or a pipe could be read forever.
  if (!fs::is_regular_file(status))
    throw EFileError("cannot read " + path + ": not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileError("cannot read " + path + ": " + std::strerror(errno));
  std::ostringstream bytes;
  // Streams the whole file into memory in one step; bad() then catches a read error part way.
  bytes << in.rdbuf();
  if (in.bad()) throw EFileError("cannot read " + path + ": " + std::strerror(errno));
  return bytes.str();
}

// "name.yyyymmddhhnnss.orig" in local time; when a backup of that second
// exists already, "name.yyyymmddhhnnss-1.orig", "-2", ...: a backup is never
// replaced.
fs::path backupPath(const fs::path& path) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, ".%Y%m%d%H%M%S", &local);
  std::error_code ec;
  for (int counter = 0;; ++counter) {
    fs::path kept = path;
    // For "a.c" with counter 2 this gives "a" + stamp + "-2.orig"; replace_extension drops only
    // the last extension.
    kept.replace_extension(stamp + (counter ? "-" + std::to_string(counter) : "") + ".orig");
    // A dangling symlink also counts as taken, because exists follows the link and would report
    // false.
    if (!fs::exists(kept, ec) && !fs::is_symlink(kept, ec)) return kept;
  }
}

// Writes the bytes and closes the file; returns the error text, empty on
// success.
std::string writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return std::strerror(errno);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so an error from the final write shows in the stream state checked
  // next.
  out.close();
  return out ? "" : std::strerror(errno);
}

}  // namespace

std::string decodeText(const std::string& bytes) {
  if (bytes.starts_with(kUtf8Bom)) {
    const std::string rest = bytes.substr(3);
    // After a UTF-8 byte-order mark the rest is still checked; invalid bytes fall back to
    // Windows-1252 without the mark.
    return isValidUtf8(rest) ? rest : fromWindows1252(rest, 0);
  }
  if (bytes.starts_with("\xFF\xFE")) return fromUtf16(bytes, 2, false);
  if (bytes.starts_with("\xFE\xFF")) return fromUtf16(bytes, 2, true);
  return isValidUtf8(bytes) ? bytes : fromWindows1252(bytes, 0);
}

std::string joinLinesCrLf(const std::string& text) {
  std::string joined;
  // The extra sixteenth is room for the CR LF pairs added, so short lines rarely force a
  // reallocation.
  joined.reserve(text.size() + text.size() / 16);
  for (const std::string& line : splitLines(text))
    joined += line + "\r\n";
  return joined;
}

std::string loadTextFile(const std::string& path) {
  return joinLinesCrLf(decodeText(readBytes(path)));
}

bool looksLikeNoText(const std::string& text) {
  const auto nuls = static_cast<size_t>(std::count(text.begin(), text.end(), '\0'));
  // With 1000 characters, 11 NULs give 1100 > 1000 and count as no text; 10 NULs give 1000, which
  // does not.
  return nuls * 100 > text.size();
}

std::string readTextFile(const std::string& path) {
  try {
    return loadTextFile(path);
  } catch (const EFileError&) {
    return "";
  }
}

int64_t fileModifiedTime(const std::string& path) {
  std::error_code ec;
  const auto time = fs::last_write_time(path, ec);
  // The count's unit and epoch are those of the file clock, so values are only for comparing with
  // each other.
  return ec ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

bool saveTextFile(const std::string& directory, const std::string& fileName,
                  const std::string& text, bool backup, bool onlyIfChanged) {
  const fs::path path = fs::path(directory) / fileName;
  std::error_code ec, ignored;
  const bool exists = fs::exists(path, ec);
  // The stored file is compared after decoding and CR LF joining, so text must be in that same
  // form to count as unchanged.
  if ((backup || onlyIfChanged) && exists && readTextFile(path.string()) == text) return false;

  // Written beside the target and renamed over it: an interrupted save
  // leaves the old file whole, and a failed one leaves nothing behind.
  fs::path temporary = path;
  // The process id keeps two running instances from writing the same temporary file.
  temporary += ".quillon-" + std::to_string(::getpid()) + ".tmp";
  const std::string writeError = writeBytes(temporary, kUtf8Bom + text);
  if (!writeError.empty()) {
    fs::remove(temporary, ignored);
    throw EFileError("cannot write " + path.string() + ": " + writeError);
  }
  // The original is moved only once the new bytes are safely on disk, so a failed write leaves it
  // in place.
  if (backup && exists) {
    const fs::path kept = backupPath(path);
    fs::rename(path, kept, ec);
    if (ec) {
      fs::remove(temporary, ignored);
      throw EFileError("cannot back up " + path.string() + ": " + ec.message());
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ignored);
    throw EFileError("cannot write " + path.string() + ": " + ec.message());
  }
  return true;
}

}  // namespace quillon
