// Reading and saving the user's files. Texts inside Quillon are UTF-8 with
// CR LF line ends; files are decoded and normalised at this boundary.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillon {

/// An input or output file that cannot be read or written; the message names
/// the path.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Bytes of a text file as UTF-8: a UTF-8 or UTF-16 byte-order mark is
/// honoured; without one, valid UTF-8 stays as it is and anything else is
/// read as Windows-1252.
std::string decodeText(const std::string& bytes);

/// The lines of a text joined with CR LF after every line.
std::string joinLinesCrLf(const std::string& text);

/// The decoded text of a file with CR LF after every line; raises EFileError
/// when the file cannot be read or is no regular file (a device or a pipe).
std::string loadTextFile(const std::string& path);

/// Whether a text holds more than 1 % NUL characters: UTF-16 without a
/// byte-order mark, or a binary file, rather than C text.
bool looksLikeNoText(const std::string& text);

/// As loadTextFile, but empty when the file is missing or cannot be read.
std::string readTextFile(const std::string& path);

/// The file's last modification time (an opaque count, 0 when the file
/// cannot be read).
int64_t fileModifiedTime(const std::string& path);

/// Saves `text` as directory/fileName, UTF-8 with a byte-order mark. With
/// backup or onlyIfChanged, an unchanged text writes nothing; with backup a
/// replaced file is kept as name.yyyymmddhhnnss.orig (name.yyyymmddhhnnss-N.orig
/// when that name is taken: a backup is never replaced). The text goes to a
/// temporary file beside the target first, so the target is never
/// half-written, and removed again when the save fails. Returns whether it
/// wrote; raises EFileError naming the target path.
bool saveTextFile(const std::string& directory, const std::string& fileName,
                  const std::string& text, bool backup, bool onlyIfChanged);

}  // namespace quillon
