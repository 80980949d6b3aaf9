#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Runs `body` in a child process with private user and mount namespaces in which
// `folder` is mounted read-only, so that nobody there can write to it, not even
// the superuser whom folder permissions do not bind. Returns what `body`
// reported, or nothing when this system refuses such namespaces.
std::optional<QByteArray> InReadOnlyMount(const QString &folder,
                                          const std::function<QByteArray()> &body);
