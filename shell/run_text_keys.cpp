/*
 * Copies each entry of run_text::kAll, in its order, into an owning TextKey for the language-key
 * printout.
 */
#include "shell/run_text_keys.h"

#include "common/run_texts.h"

namespace kv::shell {

std::vector<ui::TextKey> RunTextKeys() {
  std::vector<ui::TextKey> keys;
  for (const LocalisedText& t : run_text::kAll)
    keys.push_back({std::string(t.section), std::string(t.key), std::string(t.english)});
  return keys;
}

}  // namespace kv::shell
