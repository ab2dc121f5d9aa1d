/*
 * Plays one local file at a time through a player and audio output that are made at the first
 * playable request and then reused.
 */
#include "platform/sound.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::Play(const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  if (QMediaDevices::audioOutputs().isEmpty()) return false;
  if (player_ == nullptr) {
    // Both objects are children of this one, so Qt deletes them with it.
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
    // Errors of the player are not shown: the sound is only decoration.
    connect(player_, &QMediaPlayer::errorOccurred, this, [] {});
  }
  // A new request cuts off the sound still running.
  player_->stop();
  player_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
  player_->play();
  return true;
}
