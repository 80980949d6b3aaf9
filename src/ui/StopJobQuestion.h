#pragma once

class QWidget;

// Asked when the window is closed while a job runs: stop the job and close, or
// keep working. Its own window, so that the running job's dialog stays as it is.
namespace StopJobQuestion {

// True when the person chose to stop; No is the default button and Escape's answer.
bool ask(QWidget *parent);

// Test seam: the next question is answered at once with `stop`.
void setNextAnswer(bool stop);
void clearNextAnswers();

} // namespace StopJobQuestion
