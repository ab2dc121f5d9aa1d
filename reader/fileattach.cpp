/*
 * Reads, checks and builds subjects that consist of file names. All of it rests on whitespace
 * being the separator, so AddFilesToSubject refuses a name that SubjectFiles would later split in
 * two. It collects the names in a list of its own and assigns the subject last, which leaves the
 * caller's text untouched on every refusal.
 */
#include "reader/fileattach.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "platform/text1252.h"

QStringList SubjectFiles(const QString& subject) {
  return subject.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
}

QString CheckAttachedFiles(const QString& subject) {
  const QStringList files = SubjectFiles(subject);
  if (files.isEmpty())
    return QString::fromUtf8("Im Betreff steht keine Datei, die angehängt werden könnte.");
  for (const QString& file : files) {
    // A directory fails here too, and a relative name is looked up from the current working
    // directory.
    if (!QFileInfo(file).isFile()) return QString::fromUtf8("Datei nicht gefunden: ") + file;
  }
  return QString();
}

QString CheckSubjectFits(const QString& subject, size_t capacity) {
  // Counted in stored bytes: "grüße" takes 5 in Windows-1252, though 7 in UTF-8.
  const size_t length = ToCp1252(subject).size();
  if (length <= capacity) return QString();
  return QString::fromUtf8(
             "Die Dateinamen passen nicht in den Betreff: %1 Zeichen, diese Area speichert "
             "höchstens %2. Sie werden nicht gekürzt.")
      .arg(length)
      .arg(capacity);
}

bool AddFilesToSubject(QString* subject, const QStringList& files, bool append, size_t capacity,
                       QString* error) {
  QStringList words = append ? SubjectFiles(*subject) : QStringList();
  for (const QString& file : files) {
    if (file.contains(QRegularExpression("\\s"))) {
      *error =
          QString::fromUtf8("Ein Dateiname mit Leerzeichen passt nicht in den Betreff: ") + file;
      return false;
    }
    // A character missing from Windows-1252 does not survive the way there and back, so the
    // comparison finds it.
    if (FromCp1252(ToCp1252(file)) != file) {
      *error = QString::fromUtf8(
                   "Der Dateiname enthält Zeichen, die der Betreff nicht speichern kann: ") +
               file;
      return false;
    }
    words.push_back(file);
  }
  const QString joined = words.join(' ');
  if (QString reason = CheckSubjectFits(joined, capacity); !reason.isEmpty()) {
    *error = reason;
    return false;
  }
  *subject = joined;
  return true;
}
