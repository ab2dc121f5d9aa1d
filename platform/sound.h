// Plays a wave file through Qt Multimedia without waiting. A missing file,
// a missing audio device or a failing player is silent.
#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

class SoundPlayer : public QObject {
  Q_OBJECT
 public:
  explicit SoundPlayer(QObject* parent = nullptr);
  ~SoundPlayer() override;

  // False when nothing is played (no file, no audio device).
  bool Play(const QString& path);

 private:
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
};
