// Events raised to the two sample plug-ins: order of priority, the key and
// lexer filters, the answers that stop a dispatch, a plug-in that raises.
//   plim_a: on_key+ (keys 13,27), on_open, on_save_pre, on_complete,
//           on_snippet, on_change; lexers Python,Text
//   plim_b: on_key, on_complete, on_snippet, on_open++, on_console
#include <gtest/gtest.h>

#include "tests/plugins/python/python_host.h"

namespace palimpa::test {
namespace {

TEST_F(PythonHost, DispatchOrderFiltersAndAnswers) {
  struct Case {
    TAppPyEvent Event;
    std::vector<std::string> Params;
    std::string Lexer;
    bool HasFrame;
    std::string Answer;
    std::string Calls;  // %h stands for the editor's handle
  };
  const Case cases[] = {
      {cEventOnKey, {"13", "\"c\""}, "Python", true, "seen", "[('a.on_key', %h, 13, 'c'), ('b.on_key', 13)]"},
      {cEventOnKey, {"27", "\"\""}, "Python", true, "False", "[('a.on_key', %h, 27, '')]"},
      {cEventOnKey, {"65", "\"s\""}, "Python", true, "seen", "[('b.on_key', 65)]"},
      {cEventOnKey, {"13", "\"\""}, "C++", true, "seen", "[('b.on_key', 13)]"},
      {cEventOnKey, {"13", "\"\""}, "text", true, "seen", "[('a.on_key', %h, 13, ''), ('b.on_key', 13)]"},
      {cEventOnKey, {"13", "\"\""}, "Python", false, "", "[]"},
      {cEventOnComplete, {}, "Python", true, "True", "[('a.on_complete',)]"},
      {cEventOnSnippet,
       {"'x'", "'y'"},
       "Python",
       true,
       "None",
       "[('a.on_snippet', 'x', 'y'), ('b.on_snippet', 'x', 'y')]"},
      {cEventOnSaveBefore, {}, "Python", true, "False", "[('a.on_save_pre',)]"},
      {cEventOnCaret, {}, "Python", true, "", "[]"},
      // plim_b comes first (priority 2) and raises; plim_a is still called.
      {cEventOnOpen, {}, "Python", true, "None", "[('b.on_open',), ('a.on_open',)]"},
  };
  for (const Case& c : cases) {
    ClearRecords();
    App.Lexer = c.Lexer;
    App.HasFrame = c.HasFrame;
    std::string calls = c.Calls;
    for (size_t at; (at = calls.find("%h")) != std::string::npos;) calls.replace(at, 2, std::to_string(EditorId));
    EXPECT_EQ(Host.DoPyEvent(EditorId, c.Event, c.Params), c.Answer) << cAppPyEventNames[c.Event] << " " << c.Lexer;
    EXPECT_EQ(Calls(), calls) << cAppPyEventNames[c.Event] << " " << c.Lexer;
    EXPECT_FALSE(Host.PluginCallRunning());
  }
  // The raising handler's traceback went to the console.
  EXPECT_NE(App.ConsoleSince(0).find("ZeroDivisionError: division by zero"), std::string::npos) << App.ConsoleSince(0);
  EXPECT_NE(App.ConsoleSince(0).find("Traceback (most recent call last):"), std::string::npos);
}

TEST_F(PythonHost, CompletionEventsRunInAnUndoGroupOfALiveEditor) {
  Host.DoPyEvent(EditorId, cEventOnComplete);
  Host.DoPyEvent(EditorId, cEventOnKey, {"13", "\"\""});
  const std::string h = std::to_string(EditorId);
  EXPECT_EQ(App.Journal, (std::vector<std::string>{"begin " + h, "end " + h}));

  // An editor that is gone gets no group (and no call ends one in it).
  App.Journal.clear();
  const int64_t stale = EditorId;
  CloseEditor();
  App.Journal.clear();
  App.Editor = stale;  // a raiser still holding the old handle
  EXPECT_EQ(Host.DoPyEvent(stale, cEventOnSnippet, {"'a'", "'b'"}), "None");
  EXPECT_EQ(App.Journal, std::vector<std::string>{});
}

TEST_F(PythonHost, EventsAddedThroughTheApiAndAfterARescan) {
  Host.Tables().SetPluginEvents("plim_b", "on_caret+++", "", "");
  EXPECT_EQ(Host.DoPyEvent(EditorId, cEventOnCaret), "");  // plim_b has no on_caret method: AttributeError
  EXPECT_NE(App.ConsoleSince(0).find("AttributeError"), std::string::npos) << App.ConsoleSince(0);
  Host.DoPyRescanPlugins();
  ClearRecords();
  EXPECT_EQ(Host.DoPyEvent(EditorId, cEventOnCaret), "");
  EXPECT_EQ(App.ConsoleSince(0), "");  // the rescan dropped the API subscription
}

}  // namespace
}  // namespace palimpa::test
