#pragma once
// UTF-8 line file held whole in memory: our own files (procedure list, result
// files, history, CSV). Written as UTF-8 without byte order mark, CR LF line
// ends, in one piece when the writer is saved or destroyed.
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

class TUTF8Stream {
 public:
  // Mode 0: reader. Mode 1: writer that saves on destruction. Any other mode:
  // an in-memory stream that is never saved.
  // A writer with `append` loads an existing file and continues at its end.
  // A file that exists but cannot be read gives IOResult 1; such an appending
  // writer never saves, so the file it could not load is not replaced.
  TUTF8Stream(std::string fileName, int mode, bool append = false);
  ~TUTF8Stream();
  TUTF8Stream(const TUTF8Stream&) = delete;
  TUTF8Stream& operator=(const TUTF8Stream&) = delete;

  // End reached: the last byte has been consumed (at once for an empty
  // stream, so a read loop sees no phantom line). Named Eof: EOF is a C macro.
  bool Eof() const { return EndeErreicht; }
  // Back to the first byte, to read the content again.
  void Reset();

  // Delivers one byte (IOResult 0). At the end: IOResult 2 and false.
  bool ReadChar(char& c);
  // The next line's raw bytes without its line end (CR LF, lone CR or lone LF).
  // A call at the end yields an empty line with IOResult 2.
  void ReadLn(std::string& line);

  // Writes go to the current position, as in a memory stream: at the end for
  // a new or appending writer. WriteLn ends the line with CR LF.
  void Write(std::string_view text);
  void Write(char c);
  void WriteLn();
  void WriteLn(std::string_view text);

  // Writes the whole content to DateiName now (mode 1 only; other modes give
  // EBADF). Returns 0 or an errno value. The destructor saves a mode-1 writer
  // that was not saved since its creation or last change (so an untouched
  // writer still creates its empty file) and cannot report a failure, so
  // callers that care call Save.
  int Save();

  const std::string& Content() const { return data_; }

  std::string DateiName;
  int MyFileMode;
  // 0 fine; 1 file to read missing or a byte not delivered; 2 read at the end.
  int IOResult = 0;
  bool EndeErreicht = false;

 private:
  std::string data_;
  std::size_t pos_ = 0;
  bool dirty_ = false;
  // errno of a file that existed but could not be loaded for appending.
  int loadError_ = 0;

  void MarkEnd() { EndeErreicht = pos_ >= data_.size(); }
};

}  // namespace kv
