#pragma once

#include <QString>

// A relative name below `root` (ending in "/") as the folders hold it, each part
// found in any letter case as the pen's FAT volume finds it ("MEMO/00000.memo"
// names memo/00000.MEMO). A part found in no case is kept as given, and so is
// everything after it. Links are not followed.
QString FatPath(const QString &root, const QString &relative);
