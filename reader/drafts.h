// Keeps a composition the program could not ask about: when the session
// ends the program by a signal while the user is writing, the text goes into
// a file of the profile, and the next start says where it is.
#pragma once

#include <QDateTime>
#include <QString>
#include <string>
#include <vector>

class TProgram;
class UiServices;
class QWidget;

// The directory of the drafts in a profile (with a trailing "/").
std::string DraftDir(const std::string& profileDir);

// Writes the main window's composition, if there is one, as a new draft
// named after the time; a draft not yet announced ends in ".neu". Returns
// the draft's path, or "" when there was nothing to keep or it could not be
// written (*error then holds why, in German).
std::string KeepUnsavedComposition(TProgram& program, const QDateTime& now, std::string* error);

// The drafts kept at the last end and not yet announced: each loses its
// ".neu", and their paths are returned.
std::vector<std::string> TakeNewDrafts(const std::string& profileDir);

// At start: one box naming the drafts of the last end, if there are any.
void AnnounceNewDrafts(UiServices& ui, QWidget* owner, const std::string& profileDir);
