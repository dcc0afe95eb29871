// Lexer and plug-in entries of the application key map.
#include "app/window/keymap_dynamic.h"

#include <algorithm>

#include "app/settings/message_texts.h"
#include "app/window/app_commands.h"
#include "editor/keymap.h"
#include "lexer/syntax_manager.h"

namespace palimpa {

// Can be run again after the lexers or plug-ins change: it first deletes the dynamic entries from
// the end, which relies on them standing after all fixed ones.
void UpdateKeymapDynamicItems(TKwKeymap& AKeymap, const TvdSyntaxManager* ALexers,
                              const std::vector<TKeymapDynamicItem>& APluginItems) {
  while (AKeymap.Count() > 0 && AKeymap.Items(AKeymap.Count() - 1)->Command >= cmd_FirstLexerCommand)
    AKeymap.Delete(AKeymap.Count() - 1);
  std::vector<TKeymapDynamicItem> lexers;
  // The code holds the lexer's index in the manager, taken before sorting, so the sort changes
  // only the order of listing.
  if (ALexers)
    for (int i = 0; i < ALexers->AnalyzerCount(); ++i)
      lexers.push_back({cmd_FirstLexerCommand + i, "lexer: " + ALexers->Analyzers(i)->LexerName()});
  std::stable_sort(lexers.begin(), lexers.end(), [](const auto& A, const auto& B) { return A.Name < B.Name; });
  // Inserted after the sort to stay first whatever the names are.
  lexers.insert(lexers.begin(), {cmd_LexerNone, "lexer: " + txtNoneItem});
  for (const TKeymapDynamicItem& item : lexers)
    if (item.Command <= cmd_LexerNone) AKeymap.Add(item.Command, item.Name, {});
  for (const TKeymapDynamicItem& item : APluginItems)
    if (item.Command > cmd_LexerNone && item.Command <= cmd_LastPluginCommand) AKeymap.Add(item.Command, item.Name, {});
}

}  // namespace palimpa
