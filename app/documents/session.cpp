// Sessions of the main window's tabs.
#include "app/documents/session.h"

#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "platform/base/file_access.h"
#include "platform/base/file_stat.h"
#include "platform/base/message_box.h"
#include "text/utf_convert.h"

namespace palimpa {

namespace {

// Collects the host's text frames into TSessionData for the session file, and rebuilds tabs from
// such data. A modified document travels as its full text, an unmodified one as a file name to
// open again. Loading reads and checks the file before it closes the present tabs, then opens the
// stored ones in order, and sets the selected tabs and panels last, when the tabs exist.
std::string NameOnly(const std::string& APath) {
  const size_t slash = APath.rfind('/');
  return slash == std::string::npos ? APath : APath.substr(slash + 1);
}

}  // namespace

std::string DocumentTextWithEnds(const TKwStrings& S) {
  // The lines are kept as UTF-8: copied as they are, without a conversion.
  size_t size = 0;
  // Two bytes per line cover the longest line end, CR LF, so the text is built without growing
  // again.
  for (int i = 0; i < S.Count(); ++i) size += S.GetLineUtf8(i).size() + 2;
  std::string text;
  text.reserve(size);
  for (int i = 0; i < S.Count(); ++i) {
    text += S.GetLineUtf8(i);
    switch (S.GetLineEnd(i)) {
      case cEndWin:
        text += "\r\n";
        break;
      case cEndUnix:
        text += '\n';
        break;
      case cEndMac:
        text += '\r';
        break;
      case cEndNone:
        break;
    }
  }
  return text;
}

TSessionData CollectSession(TSessionHost& AHost) {
  TSessionData D;
  AHost.GetLayout(D);
  int number = 0;
  for (TEditorFrame* F : AHost.Frames()) {
    // The number advances for skipped frames too: with a frame that is not text between two texts,
    // the texts get 0 and 2.
    const int n = number++;
    if (!F->IsText()) continue;
    TSessionTab T;
    T.Number = n;
    // Without the second test an untitled frame with text but a clear flag would be saved with
    // neither text nor file name, and loading would drop it.
    T.Modified = F->Editor().Modified() || (F->FileName.empty() && !F->IsEmpty());
    T.File = F->FileName;
    T.Group = AHost.GroupOfFrame(*F);
    if (T.Modified) {
      T.Text = DocumentTextWithEnds(F->Editor().GetStrings());
      if (!T.File.empty()) T.FileAge = StatFile(T.File).ModifiedNs;
    }
    T.HasState = true;
    T.State = F->CaptureFileState();
    D.Tabs.push_back(std::move(T));
  }
  return D;
}

std::string SaveSession(TSessionHost& AHost, const std::string& AFileName) {
  if (AFileName.empty()) return {};
  try {
    WriteSessionFile(AFileName, CollectSession(AHost));
  } catch (const std::exception& E) {
    return E.what();
  }
  return {};
}

std::vector<TEditorFrame*> LoadSession(TSessionHost& AHost, const std::string& AFileName) {
  std::vector<TEditorFrame*> restored;
  if (AFileName.empty()) return restored;
  TSessionData defaults;
  AHost.GetLayout(defaults);
  const TSessionReadResult R = ReadSessionFile(AFileName, defaults);
  if (!R.Exists) return restored;
  if (!R.Error.empty()) {
    MsgBox(txtErrCannotReadConfig + "\r" + AFileName + "\r\r" + R.Error, cMbOk | cMbIconError);
    return restored;
  }
  AHost.CloseAllTabs();
  AHost.SetGroupsLayout(R.Data.Groups);
  for (const TSessionTab& T : R.Data.Tabs) {
    bool modified = T.Modified;
    const bool exists = !T.File.empty() && StatFile(T.File).Exists;
    if (modified && exists && T.FileAge != StatFile(T.File).ModifiedNs) {
      const std::string text =
          txtAskFileChangedOutside + "\n" + T.File + "\n\n" + txtAskReloadIt + "\n" + txtAskReloadSessionChoices;
      // Yes drops the text kept in the session: with modified cleared, the tab takes the branch
      // below that opens the file from disk.
      if (MsgBox(text, cMbYesNo | cMbIconQuestion) == cIdYes) modified = false;
    }
    TSessionData current;
    AHost.GetLayout(current);
    const int group = T.Group >= 1 && T.Group <= 6 ? T.Group : current.GroupActive;
    TEditorFrame* F = nullptr;
    if (modified) {
      const std::vector<TEditorFrame*> frames = AHost.Frames();
      // An empty tab at the front is filled instead of adding another. A frame restored from the
      // session is not reused even when it is empty, or the next tab would overwrite it.
      if (!frames.empty() && frames.front()->IsText() && frames.front()->IsEmpty() &&
          !frames.front()->LoadedFromSession)
        F = frames.front();
      else
        F = AHost.OpenFile("", group);
      if (F) {
        if (!T.File.empty()) {
          F->SetFileName(T.File);
          F->SetTabCaption(NameOnly(T.File));
        }
        F->Editor().SetText(Utf8ToUtf16(T.Text));
        F->Editor().SetModified(true);
        F->UpdateModifiedState();
      }
    } else if (exists) {
      F = AHost.OpenFile(T.File, group);
    }
    // Null means an unmodified tab whose file is gone, or a host that opened nothing; such a tab
    // is left out of the result.
    if (!F) continue;
    F->LoadedFromSession = true;
    // Applied once the text is in place, because caret, folded ranges and bookmarks are positions
    // in it.
    if (T.HasState) F->ApplyFileState(T.State);
    restored.push_back(F);
  }
  AHost.SetTabsAndPanels(R.Data);
  return restored;
}

}  // namespace palimpa
