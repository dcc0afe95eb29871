/*
 * Turns encoding commands into encoding names and applies such a name to a frame. Two groups of
 * command codes share one table of names, read by offset. Applying a name then either marks the
 * text modified, for the next save to write, or reads the file again.
 */
#include "app/window/frame_encoding.h"

#include "app/documents/editor_frame.h"
#include "app/settings/app_paths.h"
#include "app/settings/message_texts.h"
#include "platform/base/message_box.h"

namespace palimpa {

namespace {

// By the command's offset from the first code of its group; codes 17 to 19
// carry none.
const char* const kEncodingNames[] = {
    "ANSI",
    "UTF-8 with BOM",
    "UTF-8",
    "UTF-16 LE with BOM",
    "UTF-16 BE with BOM",
    "CP1250",
    "CP1251",
    "CP1252",
    "CP1253",
    "CP1254",
    "CP1255",
    "CP1256",
    "CP1257",
    "CP1258",
    "Macintosh",
    "ISO-8859-1",
    "ISO-8859-2",
    nullptr,
    nullptr,
    nullptr,
    "CP437",
    "CP850",
    "CP852",
    "CP866",
    "CP874",
    "CP932",
    "CP936",
    "CP949",
    "CP950",
};

}  // namespace

// Both groups have 29 codes, as many as the table has entries: 2715 and 2755 both give offset 5,
// "CP1250". Code 2727 falls on a null entry and gives an empty name.
std::string EncodingNameOfCommand(int ACode) {
  int k = -1;
  if (ACode >= 2710 && ACode <= 2738) k = ACode - 2710;
  if (ACode >= 2750 && ACode <= 2778) k = ACode - 2750;
  if (k < 0 || !kEncodingNames[k]) return {};
  return kEncodingNames[k];
}

std::string SetFrameEncoding(TEditorFrame& AFrame, const std::string& AName, bool AReload) {
  if (!AFrame.IsText() || AFrame.GetEncodingName() == AName) return {};
  // Reading the file again drops unsaved edits: only when the user says so.
  if (AReload && !AFrame.FileName.empty() && AFrame.Modified &&
      MsgBox(FormatMessage(txtAskReloadModifiedTab, {AFrame.FileName}), cMbOkCancel | cMbIconQuestion) != cIdOk)
    return {};
  // Set only after the question above, so a cancelled reload leaves the frame's old encoding in
  // place.
  AFrame.SetEncodingName(AName);
  if (!AReload) {
    AFrame.Editor().SetModified(true);
    AFrame.UpdateModifiedState();
  } else if (AFrame.FileName.empty()) {
    MsgBox(txtErrCannotReloadUntitled, cMbOk | cMbIconWarning);
  } else {
    AFrame.DoFileReloadInEncoding();
  }
  AFrame.Editor().Update();
  return txtStatusEncodingChanged;
}

}  // namespace palimpa
