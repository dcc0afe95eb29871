// The API's application, message, dialog, file and INI functions, served
// from the main window. The dialogs go through seams (Qt's standard dialogs
// unless a caller sets its own), so they can be answered without a user.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace palimpa {

class TfmMain;
class TPythonModule;

// What dlg_file asks of a file dialog, after its file name was read.
struct TApiFileAsk {
  bool Open = true;
  bool MustExist = true;  // open: the chosen file must exist
  bool Multi = false;     // several files may be chosen
  std::string FileName, Folder, Filter;
};
// dlg_file's file name: a leading "!" lets an open dialog take a file that
// does not exist; "*" empties it and allows several files.
TApiFileAsk ReadFileAsk(bool AOpen, std::string AFileName, std::string AFolder, std::string AFilter);

struct TApiDialogs {
  // The entered text; nullopt when cancelled.
  std::function<std::optional<std::string>(const std::string& ALabel, const std::string& ADefault)> Input;
  // One edit per label, preset to the values; the edited values, nullopt
  // when cancelled.
  std::function<std::optional<std::vector<std::string>>(
      const std::string& ACaption, const std::vector<std::string>& ALabels, const std::vector<std::string>& AValues)>
      InputMany;
  // The chosen names (empty: cancelled).
  std::function<std::vector<std::string>(const TApiFileAsk& AAsk)> File;
  std::function<std::optional<std::string>(const std::string& AFolder)> Dir;
  std::function<std::optional<int>(int AColor)> Color;
};
// Qt's standard dialogs over the window.
TApiDialogs QtApiDialogs(TfmMain& AForm);

// The INI file an API name means: a bare name lies in the settings folder.
std::string ApiIniFileName(const std::string& AName);
// The key's value, ADefault when the file, section or key is absent.
std::string ApiIniRead(const std::string& AFile, const std::string& ASection, const std::string& AKey,
                       const std::string& ADefault);
// Writes the value (creating the file); every other byte of the file stays
// as it was.
void ApiIniWrite(const std::string& AFile, const std::string& ASection, const std::string& AKey,
                 const std::string& AValue);

// Pending messages processed; the idle step, waiting for the next message
// when asked.
void ApiProcessMessages();
void ApiAppIdle(bool AWait);

// app_path's text for an id; nullopt for an unknown id.
std::optional<std::string> ApiAppPath(const TfmMain& AForm, int AId);

// Serves the functions while it lives (their bodies are cleared when it
// goes). The window and the module outlive it.
class TAppApi {
 public:
  TAppApi(TPythonModule& AModule, TfmMain& AForm);
  ~TAppApi();
  TAppApi(const TAppApi&) = delete;
  TAppApi& operator=(const TAppApi&) = delete;

  TApiDialogs Dialogs;

 private:
  TPythonModule& FModule;
  TfmMain& FForm;
};

}  // namespace palimpa
