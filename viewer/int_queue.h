#pragma once
// A stack of record numbers as a singly linked list: the call graph keeps its
// back and forward histories in two of them.
#include <cstdint>
#include <forward_list>

namespace kv {

class TIntQueue {
 public:
  // Pushes `wert` in front.
  void InsertValue(int32_t wert) {
    elements_.push_front(wert);
    ++anzahl_;
  }
  // Removes and returns the front value; -1 when the queue is empty.
  int32_t GetValue() {
    if (elements_.empty()) return -1;
    const int32_t wert = elements_.front();
    elements_.pop_front();
    --anzahl_;
    return wert;
  }
  void DelQueue() {
    elements_.clear();
    anzahl_ = 0;
  }
  int GetCount() const { return anzahl_; }

 private:
  std::forward_list<int32_t> elements_;
  int anzahl_ = 0;
};

}  // namespace kv
