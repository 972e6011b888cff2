/*
 * Holds a file's bytes in data_ with one cursor, pos_, that reads and writes share. The
 * constructor loads the file for a reader or an appending writer. Reads advance pos_ and refresh
 * EndeErreicht through MarkEnd, and writes overwrite or extend data_ at pos_ and set dirty_. Save,
 * or the destructor of a writer, stores the whole buffer through WriteWholeFile.
 */
#include "common/utf8_stream.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/line_split.h"
#include "common/whole_file.h"

namespace kv {

TUTF8Stream::TUTF8Stream(std::string fileName, int mode, bool append)
    : DateiName(std::move(fileName)), MyFileMode(mode) {
  if (mode == 0) {
    // ReadWholeFile clears data_ on failure, so a failed reader is empty and at its end at once.
    if (ReadWholeFile(DateiName, data_) != 0) IOResult = 1;
  } else {
    if (append) {
      int err = ReadWholeFile(DateiName, data_);
      // A missing file starts an empty writer; an unreadable one must not be
      // replaced by what little we hold.
      if (err != 0 && err != ENOENT) {
        loadError_ = err;
        IOResult = 1;
      }
      pos_ = data_.size();
    }
    // A new mode-1 writer counts as changed, so the destructor creates its file even when nothing
    // is written.
    dirty_ = mode == 1;
  }
  MarkEnd();
}

TUTF8Stream::~TUTF8Stream() {
  // A set loadError_ keeps the destructor from replacing a file it could not load.
  if (MyFileMode == 1 && dirty_ && loadError_ == 0) Save();
}

void TUTF8Stream::Reset() {
  pos_ = 0;
  MarkEnd();
}

bool TUTF8Stream::ReadChar(char& c) {
  if (pos_ >= data_.size()) {
    IOResult = 2;
    EndeErreicht = true;
    return false;
  }
  c = data_[pos_++];
  IOResult = 0;
  MarkEnd();
  return true;
}

void TUTF8Stream::ReadLn(std::string& line) {
  line.clear();
  if (pos_ >= data_.size()) {
    IOResult = 2;
    EndeErreicht = true;
    return;
  }
  line.assign(NextLine(data_, pos_));
  IOResult = 0;
  MarkEnd();
}

void TUTF8Stream::Write(std::string_view text) {
  if (text.empty()) return;
  if (pos_ >= data_.size()) {
    data_.append(text);
  } else {
    // For data_ "abcdef", pos_ 4 and text "XYZ", overlap is 2: "ef" is replaced, giving "abcdXYZ"
    // with pos_ 7.
    std::size_t overlap = std::min(text.size(), data_.size() - pos_);
    data_.replace(pos_, overlap, text);
  }
  pos_ += text.size();
  dirty_ = true;
}

void TUTF8Stream::Write(char c) { Write(std::string_view(&c, 1)); }

void TUTF8Stream::WriteLn() { Write(std::string_view("\r\n")); }

void TUTF8Stream::WriteLn(std::string_view text) {
  Write(text);
  WriteLn();
}

int TUTF8Stream::Save() {
  if (MyFileMode != 1) return EBADF;
  if (loadError_ != 0) return loadError_;
  int err = WriteWholeFile(DateiName, data_);
  if (err == 0) dirty_ = false;
  return err;
}

}  // namespace kv
