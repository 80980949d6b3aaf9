#pragma once

#include "ui/pages/Page.h"

#include <QStackedWidget>

// The page the main window's page stack shows, as the page itself names it;
// PageCount when the stack is missing or shows something that is not a page.
inline PageIndex ShownPage(const QWidget *window)
{
    const auto *stack = window->findChild<QStackedWidget *>(QStringLiteral("MainTabControl"));
    const auto *page = stack ? qobject_cast<const Page *>(stack->currentWidget()) : nullptr;
    return page ? page->index() : PageIndex(PageCount);
}
