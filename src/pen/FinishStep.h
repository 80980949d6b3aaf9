#pragma once

#include <QString>

#include <functional>

class Interaction;

// The finish sound: beside the executable, or in the installed data folder.
QString FinishSoundPath();

// Plays the finish sound and returns when it has played. A missing player or
// sound file is silent.
void PlayFinishAudio(Interaction *interaction = nullptr);

// The end of a completed job: the finished overlay for `total` items, the finish
// sound (`sound` when set), and the wait until the user closes the overlay.
void ShowFinished(Interaction &interaction, int total, const std::function<void()> &sound);
