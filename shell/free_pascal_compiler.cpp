#include "shell/free_pascal_compiler.h"

#include <QDeadlineTimer>
#include <QThread>

namespace kv::shell {

FreePascalCompiler::FreePascalCompiler(QObject* parent) : QObject(parent) {}

FreePascalCompiler::~FreePascalCompiler() {
  // The question ends within the compiler's time-out.
  if (thread_ != nullptr) {
    thread_->wait();
    delete thread_;
  }
}

std::optional<FreePascalTarget> FreePascalCompiler::Target(int waitMs) {
  const CompilerIdentity now = IdentifyCompiler();
  const QDeadlineTimer deadline(waitMs);
  // A question for a binary replaced meanwhile is answered first, then the new one is asked.
  for (int round = 0; round < 2; ++round) {
    if (answer_ && answeredFor_ == now) return answer_;
    if (thread_ == nullptr) Ask(now);
    if (!thread_->wait(deadline)) break;
    Take();
  }
  if (answer_ && answeredFor_ == now) return answer_;
  late_ = true;
  return std::nullopt;
}

void FreePascalCompiler::Ask(const CompilerIdentity& compiler) {
  asking_ = compiler;
  result_ = std::make_shared<FreePascalTarget>();
  thread_ = QThread::create([result = result_, path = compiler.path] {
    *result = path.empty() ? UnansweredFreePascalTarget() : AskFreePascal(path);
  });
  thread_->setObjectName("FpcQuestion");
  const int question = ++question_;
  connect(thread_, &QThread::finished, this, [this, question] {
    // Target may have taken this answer already.
    if (question != question_ || thread_ == nullptr) return;
    Take();
    if (late_) {
      late_ = false;
      emit Answered();
    }
  });
  thread_->start();
}

void FreePascalCompiler::Take() {
  thread_->wait();
  thread_->deleteLater();
  thread_ = nullptr;
  answer_ = *result_;
  answeredFor_ = asking_;
}

}  // namespace kv::shell
