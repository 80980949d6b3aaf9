/*
 * Stands in for the user when a job runs from the command line. Messages go to the error stream,
 * progress lines to the output stream, and a question that needs a person cancels the job. Live
 * consoles are kept in a process-wide list so that one interrupt reaches them all, and the first
 * unanswered question is remembered beyond the console that got it. The same code sets up a run's
 * working folder and reads the saved backup choice.
 */
#include "main/cli/ConsoleInteraction.h"

#include "app/AppFolders.h"
#include "app/DebugLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// One command runs per process: its first unanswered question ends it.
QString &FirstUnanswered()
{
    static QString question;
    return question;
}

QList<ConsoleInteraction *> &LiveConsoles()
{
    static QList<ConsoleInteraction *> consoles;
    return consoles;
}

// Zero means no signal so far. It is never reset, so each console made after an interrupt starts
// cancelled.
int Interrupting = 0;

bool IsNotice(Interaction::DlgKind kind)
{
    return kind == Interaction::Information || kind == Interaction::NoBookNotice ||
           kind == Interaction::PrepareStickersNotice;
}

} // namespace

ConsoleInteraction::ConsoleInteraction(QTextStream &out, QTextStream &err, QObject *parent)
    : Interaction(parent)
    , m_out(out)
    , m_err(err)
{
    // A signal that came before this console: its job starts cancelled.
    if (Interrupting != 0)
        requestCancel();
    LiveConsoles() << this;
}

ConsoleInteraction::~ConsoleInteraction()
{
    LiveConsoles().removeOne(this);
}

void ConsoleInteraction::interruptAll(int signalNumber)
{
    // Set before the loop, so the signal is on record even when no console exists yet.
    Interrupting = signalNumber;
    for (ConsoleInteraction *console : std::as_const(LiveConsoles()))
        console->requestCancel();
}

int ConsoleInteraction::interruptingSignal()
{
    return Interrupting;
}

void ConsoleInteraction::showDialog(DlgKind, const QString &message)
{
    // A new message starts a new progress run: -1 matches no tenth, so the next percentage is
    // printed.
    m_lastTenth = -1;
    m_err << message.trimmed() << Qt::endl;
}

Interaction::Answer ConsoleInteraction::ask(DlgKind kind, const QString &message)
{
    showDialog(kind, message);
    if (IsNotice(kind))
        return Answer::Centre;
    // Later questions do not overwrite the first, which is the one that stopped the job.
    if (m_unanswered.isEmpty())
        m_unanswered = message.trimmed();
    if (FirstUnanswered().isEmpty())
        FirstUnanswered() = m_unanswered;
    requestCancel();
    return Answer::Right;
}

QString ConsoleInteraction::firstUnansweredQuestion()
{
    return FirstUnanswered();
}

void ConsoleInteraction::messageBox(const QString &message)
{
    showDialog(Information, message);
}

void ConsoleInteraction::hideDialog()
{
    m_lastTenth = -1;
}

void ConsoleInteraction::setDialogProgress(int percent)
{
    // One line per tenth is enough for a log or a terminal.
    const int tenth = percent / 10;
    // With 30, 34 and 41 the tenths are 3, 3 and 4, so "30%" and "41%" are printed.
    if (tenth == m_lastTenth)
        return;
    m_lastTenth = tenth;
    m_err << percent << '%' << Qt::endl;
}

void ConsoleInteraction::showProgress(int current, int total, int percent)
{
    m_out << "file " << current << '/' << total << ' ' << percent << '%' << Qt::endl;
}

void ConsoleInteraction::showFinished(int total)
{
    m_out << "done " << total << '/' << total << Qt::endl;
}

void ConsoleInteraction::keepAlive()
{
    QCoreApplication::processEvents();
}

CliWorkspace::CliWorkspace(QTextStream &err)
    : m_err(err)
{
    QString error;
    if (!m_folder.create(AppFolders::SystemTempFolder(), &error)) {
        m_err << "qupo-cli: " << error << Qt::endl;
        return;
    }
    SetDebugLogPath(m_folder.debugLog());
}

CliWorkspace::~CliWorkspace()
{
    // Without a folder there is no log to copy and nothing to remove.
    if (!m_folder.isValid())
        return;
    QFile log(m_folder.debugLog());
    if (log.open(QIODevice::ReadOnly))
        m_err << QString::fromUtf8(log.readAll());
    m_err.flush();
    // Cleared before the folder goes, so that later log lines are not aimed at a removed path.
    SetDebugLogPath({});
    m_folder.remove();
}

BackupFolder::Choice SavedBackupChoice()
{
    return BackupFolder::ReadSaved(AppFolders::SettingsFolder() + QStringLiteral("dir.ini"),
                                   AppFolders::DefaultBackupDir(AppFolders::HomeFolder()));
}
