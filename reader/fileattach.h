// The subject of a netmail with files attached or requested: the files'
// paths (attach) or names (request), separated by blanks, as FTS-0001 has
// it. A subject that does not fit the format's field is refused, never cut:
// a mailer would send or ask for another file.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

// The files a subject names, in order.
QStringList SubjectFiles(const QString& subject);

// "" when the subject names at least one file and every one exists, else
// the German reason ("Datei nicht gefunden: <path>" for the first missing).
QString CheckAttachedFiles(const QString& subject);

// "" when the subject (in the bytes it is stored as) fits a subject field of
// `capacity` bytes, else the German reason.
QString CheckSubjectFits(const QString& subject, size_t capacity);

// Adds the files to the subject (after the files already there when
// `append`, else in place of what stands there). False, with the German
// reason and the subject unchanged, when a file's name has a blank or a
// character the stored subject cannot hold, or when the result does not
// fit `capacity` bytes.
bool AddFilesToSubject(QString* subject, const QStringList& files, bool append, size_t capacity,
                       QString* error);
