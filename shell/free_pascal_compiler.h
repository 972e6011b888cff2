#pragma once
// The installed fpc's answer about itself (version, processor, system) for
// the main window's reads of Free Pascal projects: asked once per compiler
// binary, on a thread of its own, so that a slow or hanging fpc holds the
// window no longer than a short wait.
#include <QObject>
#include <memory>
#include <optional>

#include "project/free_pascal_symbols.h"

class QThread;

namespace kv::shell {

class FreePascalCompiler : public QObject {
  Q_OBJECT
 public:
  explicit FreePascalCompiler(QObject* parent = nullptr);
  ~FreePascalCompiler() override;

  // The answer of the fpc that PATH finds now. A binary not asked yet is
  // asked; the call waits for the answer at most `waitMs` and gives nothing
  // while the compiler is still being asked (Answered follows then).
  std::optional<FreePascalTarget> Target(int waitMs);

 signals:
  // An answer came after Target stopped waiting for it.
  void Answered();

 private:
  void Ask(const CompilerIdentity& compiler);
  void Take();

  std::optional<FreePascalTarget> answer_;
  CompilerIdentity answeredFor_;
  // The question on its way.
  QThread* thread_ = nullptr;
  CompilerIdentity asking_;
  std::shared_ptr<FreePascalTarget> result_;
  int question_ = 0;
  bool late_ = false;
};

}  // namespace kv::shell
