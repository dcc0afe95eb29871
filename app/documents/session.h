// Saving the open tabs as a session and opening a session again. The main
// window answers for its groups, tabs and panels through TSessionHost.
#pragma once

#include <string>
#include <vector>

#include "app/documents/session_file.h"
#include "text/line_store.h"

namespace palimpa {

class TEditorFrame;

class TSessionHost {
 public:
  virtual ~TSessionHost() = default;
  // Every frame, in the main window's order of tabs over all groups.
  virtual std::vector<TEditorFrame*> Frames() = 0;
  // The group 1..6 that holds the frame.
  virtual int GroupOfFrame(const TEditorFrame& AFrame) = 0;
  // Fills the layout, the selected tabs, the current group and the panels.
  virtual void GetLayout(TSessionData& AData) = 0;
  virtual void SetGroupsLayout(const TGroupsLayout& ALayout) = 0;
  // The selected tabs, the current group and the panels of the data.
  virtual void SetTabsAndPanels(const TSessionData& AData) = 0;
  // Closes every tab (asking about modified ones); false when the user kept
  // some.
  virtual bool CloseAllTabs() = 0;
  // Opens a file in a group (an empty name: a new empty tab) and returns
  // its frame; null when nothing was opened.
  virtual TEditorFrame* OpenFile(const std::string& AFileName, int AGroup) = 0;
};

// The text of a document in UTF-8 with each line's own line end, so that a
// restored text has the same ends (CR alone, LF, CR LF) as the one saved.
std::string DocumentTextWithEnds(const TKwStrings& AStrings);

// The data a session of the host's tabs holds.
TSessionData CollectSession(TSessionHost& AHost);

// Writes the session of the host's tabs; nothing for an empty name. Returns
// the error text (empty on success); the old file is then as it was, so the
// caller can offer to stay open.
std::string SaveSession(TSessionHost& AHost, const std::string& AFileName);

// Opens a session: nothing for an empty name or a missing file. A file that
// does not parse is reported and leaves the open tabs as they are. Returns
// the frames it restored.
std::vector<TEditorFrame*> LoadSession(TSessionHost& AHost, const std::string& AFileName);

}  // namespace palimpa
