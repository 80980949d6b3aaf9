<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_TW">
<context>
    <name>AppUpdate</name>
    <message>
        <source>新版本為 </source>
        <translation>A new version is available: </translation>
    </message>
    <message>
        <source>。是否下載新版安裝程式？</source>
        <translation>. Download the new installer?</translation>
    </message>
    <message>
        <source>安裝程式下載完成後，請關閉本程式，再開始執行新版本的安裝。</source>
        <translation>When the installer has downloaded, please close this program and then run the new installer.</translation>
    </message>
    <message>
        <source>新版安裝程式下載中...</source>
        <translation>Downloading the new installer...</translation>
    </message>
    <message>
        <source>無法儲存新版安裝程式：%1</source>
        <translation>Could not save the new installer: %1</translation>
    </message>
    <message>
        <source>下載完成。新版安裝程式已存放在 %1。立即關閉程式並開啟該資料夾進行安裝？</source>
        <translation>Download complete. The new installer is in %1. Close the program now and open that folder to install it?</translation>
    </message>
    <message>
        <source>新版本的下載位址不是網頁位址，無法開啟：%1</source>
        <translation>The address of the new version is not a web address and cannot be opened: %1</translation>
    </message>
</context>
<context>
    <name>AppUpdateCommand</name>
    <message>
        <source>更新伺服器沒有公告新版本</source>
        <translation>The update server announces no application version</translation>
    </message>
</context>
<context>
    <name>AudioTools</name>
    <message>
        <source>音量調整請輸入 -30 ~ 30 的數字</source>
        <translation>Please enter a volume adjustment from -30 to 30</translation>
    </message>
</context>
<context>
    <name>AutogenPanel</name>
    <message>
        <source>QUPO 小幫手</source>
        <translation>QUPO Helper</translation>
    </message>
    <message>
        <source>以下是否依序編號</source>
        <translation>Number the rows below in order?</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>BackupFolder</name>
    <message>
        <source>備份資料夾不可在點讀筆上，也不可包含點讀筆：%1</source>
        <translation>The backup folder may not be on a pen nor hold one: %1</translation>
    </message>
</context>
<context>
    <name>BackupJob</name>
    <message>
        <source>未偵測到多功能點讀筆無法進行備份</source>
        <translation>No reading pen found, so nothing can be backed up</translation>
    </message>
    <message>
        <source>未偵測到多功能點讀筆無法進行回復</source>
        <translation>No reading pen found, so nothing can be restored</translation>
    </message>
    <message>
        <source>找不到開啟此頁時的點讀筆 %1。請接上點讀筆，回到上一頁重新開始。</source>
        <translation>The pen %1 that was connected when this page opened is gone. Please connect the pen, go back one page and start again.</translation>
    </message>
    <message>
        <source>尚未設定備份資料夾，請到設定頁選擇。</source>
        <translation>No backup folder is set yet. Please choose one on the Settings page.</translation>
    </message>
    <message>
        <source>使用的點讀筆：%1</source>
        <translation>Pen in use: %1</translation>
    </message>
    <message>
        <source>資料備份中...</source>
        <translation>Backing up...</translation>
    </message>
    <message>
        <source>資料回復中...</source>
        <translation>Restoring...</translation>
    </message>
    <message>
        <source>無法讀取資料夾 %1</source>
        <translation>Could not read the folder %1</translation>
    </message>
    <message>
        <source>找不到點讀筆 %1</source>
        <translation>Could not find the pen %1</translation>
    </message>
    <message>
        <source>資料備份完成</source>
        <translation>Backup complete</translation>
    </message>
    <message>
        <source>資料回復完成</source>
        <translation>Restore complete</translation>
    </message>
    <message>
        <source>以下 %1 個項目無法複製：</source>
        <translation>These %1 items could not be copied:</translation>
    </message>
    <message>
        <source>……另有 %1 個</source>
        <translation>…and %1 more</translation>
    </message>
    <message>
        <source>備份資料夾 %1 是連結，不是資料夾，請到設定頁另選。</source>
        <translation>The backup folder %1 is a link, not a folder; choose another on the settings page.</translation>
    </message>
    <message>
        <source>點讀筆上有 %1 個檔案比備份的較新且內容不同：</source>
        <translation>%1 files on the pen are newer than their backup copies and differ:</translation>
    </message>
    <message>
        <source>要以備份取代點讀筆上這些較新的檔案嗎？</source>
        <translation>Replace these newer files on the pen with the backup copies?</translation>
    </message>
    <message>
        <source>檔名不是 UTF-8 編碼，無法複製：%1</source>
        <translation>The file name is not UTF-8 and cannot be copied: %1</translation>
    </message>
    <message>
        <source>備份資料夾自己的使用紀錄不會被點讀筆上的同名檔案取代</source>
        <translation>the backup folder&apos;s own history is never replaced by a pen file of the same name</translation>
    </message>
    <message>
        <source>點讀筆上的檔案比備份的較新，已保留</source>
        <translation>the pen&apos;s file is newer than the backup copy and was kept</translation>
    </message>
    <message>
        <source>以下 %1 個項目未備份（備份資料夾的使用紀錄不會被取代）：</source>
        <translation>These %1 items were not backed up (the backup folder&apos;s history is never replaced):</translation>
    </message>
    <message>
        <source>以下 %1 個點讀筆上較新的檔案已保留：</source>
        <translation>These %1 newer files on the pen were kept:</translation>
    </message>
    <message>
        <source>%1 是連結，不是資料夾</source>
        <translation>%1 is a link, not a folder</translation>
    </message>
</context>
<context>
    <name>BoundedRead</name>
    <message>
        <source>無法讀取 %1：%2</source>
        <translation>Could not read %1: %2</translation>
    </message>
    <message>
        <source>無法讀取 %1：這不是一般檔案</source>
        <translation>Could not read %1: it is not a regular file</translation>
    </message>
    <message>
        <source>無法讀取 %1：大於 %2 位元組</source>
        <translation>Could not read %1: it is larger than %2 bytes</translation>
    </message>
    <message>
        <source>無法讀取 %1：這是連結，不是一般檔案</source>
        <translation>Cannot read %1: it is a link, not a regular file</translation>
    </message>
    <message>
        <source>無法寫入 %1：這是連結，不是一般檔案</source>
        <translation>Cannot write %1: it is a link, not a regular file</translation>
    </message>
    <message>
        <source>無法寫入 %1：這不是一般檔案</source>
        <translation>Cannot write %1: it is not a regular file</translation>
    </message>
    <message>
        <source>無法寫入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>CardPage</name>
    <message>
        <source>貼紙起始號</source>
        <translation>First sticker number</translation>
    </message>
    <message>
        <source>貼紙終止號</source>
        <translation>Last sticker number</translation>
    </message>
    <message>
        <source>雜誌卡號碼</source>
        <translation>Magazine card number</translation>
    </message>
    <message>
        <source>範圍為 1~20000 號</source>
        <translation>From 1 to 20000</translation>
    </message>
    <message>
        <source>起始號到終止號不得超過 16 個</source>
        <translation>Up to 16 numbers in all</translation>
    </message>
    <message>
        <source>範圍為 1~125 號</source>
        <translation>From 1 to 125</translation>
    </message>
    <message>
        <source>請注意，必須已先製作點讀雜誌才能製作雜誌隨身卡，每張雜誌卡最多攜帶16個音檔</source>
        <translation>Please note: make the reading magazine first, then its pocket card. Each magazine card holds up to 16 audio files.</translation>
    </message>
    <message>
        <source>製作雜誌卡</source>
        <translation>Make card</translation>
    </message>
</context>
<context>
    <name>Catalogue</name>
    <message>
        <source>所選書籍的製作方式不同，無法一起製作，請分開製作：
%1</source>
        <translation>The chosen books are made in different ways and cannot be made together. Please make them separately:
%1</translation>
    </message>
    <message>
        <source>only %1 of 13 fields</source>
        <translation>only %1 of 13 fields</translation>
    </message>
    <message>
        <source>field %1 of a CD book is not a whole number</source>
        <translation>field %1 of a CD book is not a whole number</translation>
    </message>
</context>
<context>
    <name>CdAudio</name>
    <message>
        <source>光碟片讀取錯誤！</source>
        <translation>The disc could not be read!</translation>
    </message>
</context>
<context>
    <name>CdDrive</name>
    <message>
        <source>無法讀取光碟音軌 %1</source>
        <translation>Could not read CD track %1</translation>
    </message>
    <message>
        <source>無法寫入 %1：%2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
</context>
<context>
    <name>CheckCommand</name>
    <message>
        <source>找不到備份資料夾 %1</source>
        <translation>Backup folder %1 not found</translation>
    </message>
</context>
<context>
    <name>CodeLists</name>
    <message>
        <source>%1 %2 超出%3的範圍 %4 ~ %5</source>
        <translation>%1 %2 is outside the %3 range %4 ~ %5</translation>
    </message>
    <message>
        <source>起始號</source>
        <translation>First number</translation>
    </message>
    <message>
        <source>終止號</source>
        <translation>Last number</translation>
    </message>
    <message>
        <source>終止號不得小於起始號</source>
        <translation>Last can&apos;t be below first</translation>
    </message>
    <message>
        <source>起始號到終止號不得超過 %1 個</source>
        <translation>No more than %1 numbers from first to last</translation>
    </message>
</context>
<context>
    <name>ConsoleInteraction</name>
    <message>
        <source>命令列無法回答「%1」，已停止</source>
        <translation>The command line cannot answer “%1”: stopped</translation>
    </message>
    <message>
        <source>已中斷（信號 %1），未完成</source>
        <translation>interrupted (signal %1), not finished</translation>
    </message>
</context>
<context>
    <name>ControlPanel</name>
    <message>
        <source>回首頁</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>選單</source>
        <translation>Menu</translation>
    </message>
</context>
<context>
    <name>DiscBookDialog</name>
    <message>
        <source>光 碟 中 的 書</source>
        <translation>Books on this disc</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>套書</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>光碟</source>
        <translation>Disc</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>FirmwareUpdate</name>
    <message>
        <source>點讀筆暫時無法下載</source>
        <translation>The pen update cannot be downloaded right now</translation>
    </message>
    <message>
        <source>請確認點讀筆是否滿電？</source>
        <translation>Is the pen fully charged?</translation>
    </message>
    <message>
        <source>（若無法確定，請勿更新，電量不足更新會造成無法開機）</source>
        <translation>(If you are not sure, do not update: updating with a low battery can stop the pen from starting.)</translation>
    </message>
    <message>
        <source>點讀筆韌體下載中...</source>
        <translation>Downloading the pen firmware...</translation>
    </message>
    <message>
        <source>點讀筆韌體下載失敗，請稍後再試。</source>
        <translation>The pen firmware could not be downloaded. Please try again later.</translation>
    </message>
    <message>
        <source>點讀筆韌體更新中...</source>
        <translation>Updating the pen firmware...</translation>
    </message>
    <message>
        <source>點讀筆韌體已是最新版本，不需要更新。</source>
        <translation>The pen firmware is up to date. No update is needed.</translation>
    </message>
    <message>
        <source>新韌體已寫入：
%1
</source>
        <translation>The new firmware was written to:
%1
</translation>
    </message>
    <message>
        <source>移除點讀筆後開機，指示燈會恆亮橘燈，熄滅後再開機一次，直到聽見開機音樂表示更新完成。</source>
        <translation>Unplug the pen and switch it on. The light stays orange; when it goes out, switch the pen on again. The start-up tune means the update is done.</translation>
    </message>
    <message>
        <source>無法寫入新韌體：
%1</source>
        <translation>Could not write the new firmware:
%1</translation>
    </message>
</context>
<context>
    <name>FolderBrowserPage</name>
    <message>
        <source>全選</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>只備份錄音檔</source>
        <translation>Recordings only</translation>
    </message>
    <message>
        <source>只回復錄音檔</source>
        <translation>Recordings only</translation>
    </message>
    <message>
        <source>開始備份</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>開始回復</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>找不到點讀筆</source>
        <translation>No pen found</translation>
    </message>
    <message>
        <source>檢查點讀筆</source>
        <translation>Check pen</translation>
    </message>
    <message>
        <source>修復</source>
        <translation>Repair</translation>
    </message>
</context>
<context>
    <name>HistoryLog</name>
    <message>
        <source>無法寫入 %1：%2</source>
        <translation>Cannot write %1: %2</translation>
    </message>
</context>
<context>
    <name>HistoryPage</name>
    <message>
        <source>歷史資料查詢</source>
        <translation>History</translation>
    </message>
    <message>
        <source>智慧傳輸記錄</source>
        <translation>Transfer log</translation>
    </message>
    <message>
        <source>智慧分頁記錄</source>
        <translation>Paging log</translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>No data received for %1 seconds</source>
        <translation>No data received for %1 seconds</translation>
    </message>
    <message>
        <source>%1 is too slow: less than %2 bytes a second for %3 seconds</source>
        <translation>%1 is too slow: less than %2 bytes a second for %3 seconds</translation>
    </message>
    <message>
        <source>No update server is set</source>
        <translation>No update server is set</translation>
    </message>
    <message>
        <source>refused: &quot;%1&quot; is not an https address</source>
        <translation>refused: &quot;%1&quot; is not an https address</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>The answer is larger than %1 bytes</source>
        <translation>The answer is larger than %1 bytes</translation>
    </message>
    <message>
        <source>No complete answer within %1 seconds</source>
        <translation>No complete answer within %1 seconds</translation>
    </message>
    <message>
        <source>another download is running</source>
        <translation>another download is running</translation>
    </message>
    <message>
        <source>refused download: the address &quot;%1&quot; does not end in a usable file name</source>
        <translation>refused download: the address &quot;%1&quot; does not end in a usable file name</translation>
    </message>
    <message>
        <source>%1 is larger than %2 bytes</source>
        <translation>%1 is larger than %2 bytes</translation>
    </message>
</context>
<context>
    <name>IsbnCfmDialog</name>
    <message>
        <source>請選擇正確的書名或套書</source>
        <translation>Please choose the right book or book set</translation>
    </message>
    <message>
        <source>書 名 核 對</source>
        <translation>Check the book</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>IsbnLookup</name>
    <message>
        <source>該書未建立資料庫，請聯繫 QUPO 客服</source>
        <translation>This book is not in the database yet. Please contact QUPO support.</translation>
    </message>
    <message>
        <source>請放入光碟</source>
        <translation>Please insert the disc</translation>
    </message>
    <message>
        <source>光碟與條碼編號不符，請放入正確的光碟</source>
        <translation>This disc does not match the barcode. Please insert the right disc.</translation>
    </message>
    <message>
        <source>目錄中找不到與這片光碟相符的書</source>
        <translation>No book in the catalogue matches this disc</translation>
    </message>
</context>
<context>
    <name>IsbnPage</name>
    <message>
        <source>未選擇項目?</source>
        <translation>Nothing chosen?</translation>
    </message>
    <message>
        <source>請準備自製書碼貼紙與單色貼紙</source>
        <translation>Please have your own book-code stickers and single-colour stickers ready</translation>
    </message>
    <message>
        <source>單書或套書條碼</source>
        <translation>Book barcode</translation>
    </message>
    <message>
        <source>查詢</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>資料庫查詢</source>
        <translation>Book database</translation>
    </message>
    <message>
        <source>線上書單</source>
        <translation>Book list</translation>
    </message>
    <message>
        <source>用光碟找書</source>
        <translation>Find by CD</translation>
    </message>
</context>
<context>
    <name>JobEnd</name>
    <message>
        <source>傳輸到點讀筆</source>
        <translation>Transfer to the pen</translation>
    </message>
    <message>
        <source>智慧分頁製作</source>
        <translation>Smart paging build</translation>
    </message>
    <message>
        <source>資料備份</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>資料回復</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>教材音檔安裝</source>
        <translation>Textbook install</translation>
    </message>
    <message>
        <source>點讀筆韌體更新</source>
        <translation>Pen firmware update</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Finished</translation>
    </message>
    <message>
        <source>完成，但有項目失敗</source>
        <translation>Finished, but some items failed</translation>
    </message>
    <message>
        <source>失敗</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>失敗：%1</source>
        <translation>Failed: %1</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
</context>
<context>
    <name>LabDatabase</name>
    <message>
        <source>資料下載中...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>無法寫入資料夾：%1</source>
        <translation>Could not write to the folder: %1</translation>
    </message>
    <message>
        <source>網路連線錯誤</source>
        <translation>Network connection error</translation>
    </message>
    <message>
        <source>無法更新資料庫：%1</source>
        <translation>Could not update the database: %1</translation>
    </message>
    <message>
        <source>pages.db 解開後有 %1 MB，超過 %2 MB</source>
        <translation>pages.db unpacks to %1 MB, more than %2 MB</translation>
    </message>
</context>
<context>
    <name>ListWriteJob</name>
    <message>
        <source>點讀筆中有相同的總播放號碼。您要以新的內容覆蓋舊的嗎？</source>
        <translation>The pen already has this play-all number. Replace the old list with the new one?</translation>
    </message>
    <message>
        <source>總播放號碼設定中... </source>
        <translation>Setting the play-all number... </translation>
    </message>
    <message>
        <source>總播放編輯完成</source>
        <translation>Play-all list done</translation>
    </message>
    <message>
        <source>點讀筆中有相同的雜誌卡卡號。您要以新的內容覆蓋舊的嗎？</source>
        <translation>The pen already has this magazine card number. Replace the old card with the new one?</translation>
    </message>
    <message>
        <source>雜誌卡號設定中... </source>
        <translation>Setting the magazine card... </translation>
    </message>
    <message>
        <source>雜誌卡號編輯完成</source>
        <translation>Magazine card done</translation>
    </message>
    <message>
        <source>沒有要寫入的檔案</source>
        <translation>There are no files to write</translation>
    </message>
    <message>
        <source>無法寫入點讀筆 %1：找不到點讀筆</source>
        <translation>Could not write to the pen %1: the pen was not found</translation>
    </message>
</context>
<context>
    <name>LogCommand</name>
    <message>
        <source>無法讀取 %1：這是連結</source>
        <translation>Cannot read %1: it is a link</translation>
    </message>
    <message>
        <source>找不到關於 &quot;%1&quot; 的任何紀錄</source>
        <translation>No records found for &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>LogTable</name>
    <message>
        <source>日期時間</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>音軌 / 檔名</source>
        <translation>Track / file name</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>Book title</translation>
    </message>
    <message>
        <source>貼紙種類</source>
        <translation>Sticker type</translation>
    </message>
    <message>
        <source>分層</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>智慧分頁</source>
        <translation>Smart Paging</translation>
    </message>
    <message>
        <source>號碼</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>SB 號碼</source>
        <translation>SB number</translation>
    </message>
    <message>
        <source>起始號~終止號</source>
        <translation>First~last number</translation>
    </message>
    <message>
        <source>較舊與較新的紀錄未列出</source>
        <translation>older and newer entries are not listed</translation>
    </message>
    <message>
        <source>較舊的紀錄未列出</source>
        <translation>older entries are not listed</translation>
    </message>
    <message>
        <source>較新的紀錄未列出</source>
        <translation>newer entries are not listed</translation>
    </message>
    <message>
        <source>紀錄檔太大，只列出其中一段（%1）；搜尋會找遍整個檔案。</source>
        <translation>The history file is too large to list at once: only a part is shown (%1). The search looks through the whole file.</translation>
    </message>
</context>
<context>
    <name>MainMenuPanel</name>
    <message>
        <source>關&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;  於</source>
        <translation>About</translation>
    </message>
    <message>
        <source>設&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;  定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>歷 史 資 料 查 詢</source>
        <translation>History</translation>
    </message>
    <message>
        <source>線 上 更 新 資 料 庫</source>
        <translation>Update the book database</translation>
    </message>
    <message>
        <source>中 英 語 系 切 換</source>
        <translation>中文 / English</translation>
    </message>
    <message>
        <source>結 &#x3000;束&#x3000;程&#x3000; 式</source>
        <translation>Quit</translation>
    </message>
</context>
<context>
    <name>MessageDialog</name>
    <message>
        <source>請聯繫 QUPO 客服</source>
        <translation>Please contact QUPO support</translation>
    </message>
    <message>
        <source>請準備自製書碼貼紙與單色貼紙</source>
        <translation>Please have your own book-code stickers and single-colour stickers ready</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>即刻前往</source>
        <translation>Go now</translation>
    </message>
    <message>
        <source>下次再問</source>
        <translation>Ask me later</translation>
    </message>
    <message>
        <source>取消中...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>QUPO 小提醒</source>
        <translation>QUPO Reminder</translation>
    </message>
    <message>
        <source>該書未建立資料庫</source>
        <translation>This book is not in the database</translation>
    </message>
</context>
<context>
    <name>NoDiscNotice</name>
    <message>
        <source>沒有偵測到音樂光碟
請放入光碟</source>
        <translation>No audio CD found.
Please insert a disc.</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>NumberFields</name>
    <message>
        <source>範圍為 %1~%2 號</source>
        <translation>From %1 to %2</translation>
    </message>
    <message>
        <source>起始號到終止號不得超過 128 個</source>
        <translation>Up to 128 numbers in all</translation>
    </message>
    <message>
        <source>起始號到終止號不得超過 16 個</source>
        <translation>Up to 16 numbers in all</translation>
    </message>
    <message>
        <source>終止號不得小於起始號</source>
        <translation>Last can&apos;t be below first</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>PageTable</name>
    <message>
        <source>智慧傳輸模式</source>
        <translation>Smart Transfer</translation>
    </message>
    <message>
        <source>CD 轉檔轉入</source>
        <translation>Import from CD</translation>
    </message>
    <message>
        <source>MP3 轉檔轉入</source>
        <translation>Import audio files</translation>
    </message>
    <message>
        <source>智慧分頁模式</source>
        <translation>Smart Paging</translation>
    </message>
    <message>
        <source>資料備份</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>資料回復</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>小工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>總播放編輯</source>
        <translation>Play-all lists</translation>
    </message>
    <message>
        <source>雜誌卡製作</source>
        <translation>Magazine cards</translation>
    </message>
    <message>
        <source>教材音檔下載</source>
        <translation>Textbook audio</translation>
    </message>
</context>
<context>
    <name>PagingBuild</name>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
</context>
<context>
    <name>PagingCommands</name>
    <message>
        <source>「%1」沒有標記檔，未寫入 %2</source>
        <translation>"%1" has no label file; %2 was not written</translation>
    </message>
</context>
<context>
    <name>PagingGridDelegate</name>
    <message>
        <source>不需使用語音貼紙</source>
        <translation>No audio stickers needed</translation>
    </message>
    <message>
        <source>點選搜尋檔案</source>
        <translation>Click to choose a file</translation>
    </message>
</context>
<context>
    <name>PagingJob</name>
    <message>
        <source>「%1」還沒有智慧分頁號碼，請先配對</source>
        <translation>&quot;%1&quot; has no paging number yet. Please pair first.</translation>
    </message>
    <message>
        <source>QUPO未接上！</source>
        <translation>QUPO pen not connected!</translation>
    </message>
    <message>
        <source>請準備第 %1 號光碟！</source>
        <translation>Please get disc %1 ready!</translation>
    </message>
    <message>
        <source>請放入光碟</source>
        <translation>Please insert the disc</translation>
    </message>
    <message>
        <source>光碟片讀取錯誤！</source>
        <translation>The disc could not be read!</translation>
    </message>
    <message>
        <source>「%1」的 CD</source>
        <translation>the CD of &quot;%1&quot;</translation>
    </message>
    <message>
        <source>第 %1 CD</source>
        <translation>CD %1</translation>
    </message>
    <message>
        <source>請更換%1</source>
        <translation>Please insert %1</translation>
    </message>
    <message>
        <source>使用的 CD 不正確，請更換%1</source>
        <translation>This is the wrong CD. Please insert %1</translation>
    </message>
    <message>
        <source>「%1」製作失敗：%2</source>
        <translation>Could not make &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>「%1」的 MP3 檔沒有產生</source>
        <translation>The MP3 file of &quot;%1&quot; was not made</translation>
    </message>
    <message>
        <source>「%1」的標記檔不存在或已損壞，請重新配對</source>
        <translation>The label file of &quot;%1&quot; is missing or damaged. Please pair again.</translation>
    </message>
    <message>
        <source>「%1」無法備份：%2</source>
        <translation>Could not back up &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>找不到點讀筆 %1</source>
        <translation>Could not find the pen %1</translation>
    </message>
    <message>
        <source>「%1」無法寫入點讀筆：%2</source>
        <translation>Could not write &quot;%1&quot; to the pen: %2</translation>
    </message>
    <message>
        <source>請放入正確的光碟</source>
        <translation>Please insert the right disc</translation>
    </message>
    <message>
        <source>請填入所有的 Lab 與 mp3 檔案</source>
        <translation>Please fill in all the Lab and MP3 files</translation>
    </message>
    <message>
        <source>資料下載中...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>檔案存取錯誤</source>
        <translation>File access error</translation>
    </message>
    <message>
        <source>壓縮檔內有不安全的檔名，已拒絕解開：%1</source>
        <translation>The archive holds an unsafe file name and was not unpacked: %1</translation>
    </message>
    <message>
        <source>無法解開壓縮檔</source>
        <translation>Could not unpack the archive</translation>
    </message>
    <message>
        <source>壓縮檔錯誤</source>
        <translation>Archive error</translation>
    </message>
    <message>
        <source>檔名不安全，已拒絕：%1</source>
        <translation>Unsafe file name, refused: %1</translation>
    </message>
    <message>
        <source>資料讀取中...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source> 擷取中...</source>
        <translation> being read...</translation>
    </message>
    <message>
        <source>「%1」是連結，不是一般檔案</source>
        <translation>&quot;%1&quot; is a link, not a regular file</translation>
    </message>
    <message>
        <source>「%1」不是一般檔案</source>
        <translation>&quot;%1&quot; is not a regular file</translation>
    </message>
    <message>
        <source>「%1」不是音檔</source>
        <translation>&quot;%1&quot; is not audio</translation>
    </message>
    <message>
        <source>使用紀錄未寫入：%1</source>
        <translation>The history line was not written: %1</translation>
    </message>
</context>
<context>
    <name>PagingPage</name>
    <message>
        <source>智慧分頁設定範圍為 1~3000</source>
        <translation>The paging number must be from 1 to 3000</translation>
    </message>
    <message>
        <source>單色填表設定範圍為 1~20000</source>
        <translation>Single-colour stickers go from 1 to 20000</translation>
    </message>
    <message>
        <source>四色填表設定範圍為 1~10000</source>
        <translation>Four-colour stickers go from 1 to 10000</translation>
    </message>
    <message>
        <source>選擇 Lab 檔</source>
        <translation>Choose a Lab file</translation>
    </message>
    <message>
        <source>選擇音檔</source>
        <translation>Choose audio files</translation>
    </message>
    <message>
        <source>Lab files (*.Lab *.lab)</source>
        <translation>Lab files (*.Lab *.lab)</translation>
    </message>
    <message>
        <source>智慧分頁起始號</source>
        <translation>Paging start</translation>
    </message>
    <message>
        <source>單色貼紙起始號</source>
        <translation>1-colour start</translation>
    </message>
    <message>
        <source>四色貼紙起始號</source>
        <translation>4-colour start</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>Book title</translation>
    </message>
    <message>
        <source>智慧分頁</source>
        <translation>Smart Paging</translation>
    </message>
    <message>
        <source>語音貼紙起始和中止</source>
        <translation>Audio stickers from–to</translation>
    </message>
    <message>
        <source>光碟編號</source>
        <translation>Disc no.</translation>
    </message>
    <message>
        <source>Lab 檔位置</source>
        <translation>Lab file</translation>
    </message>
    <message>
        <source>MP3 檔位置</source>
        <translation>MP3 file</translation>
    </message>
    <message>
        <source>配對</source>
        <translation>Pair</translation>
    </message>
    <message>
        <source>製作</source>
        <translation>Make</translation>
    </message>
</context>
<context>
    <name>PagingRules</name>
    <message>
        <source>不需填寫</source>
        <translation>Not needed</translation>
    </message>
    <message>
        <source>「%1」的書籍類型無法辨識：%2</source>
        <translation>The book type of &quot;%1&quot; is not recognised: %2</translation>
    </message>
    <message>
        <source>「%1」沒有光碟音軌資料，無法製作</source>
        <translation>&quot;%1&quot; has no CD track data and cannot be made</translation>
    </message>
    <message>
        <source>「%1」的光碟音軌資料無法辨識：%2</source>
        <translation>The CD track data of &quot;%1&quot; is not recognised: %2</translation>
    </message>
    <message>
        <source>「%1」的壓縮檔解開後有 %2 MB，超過 %3 MB，不予解開</source>
        <translation>The archive of &quot;%1&quot; unpacks to %2 MB, more than %3 MB: not unpacked</translation>
    </message>
    <message>
        <source>「%1」的壓縮檔已損壞或不完整，無法解開</source>
        <translation>The archive of &quot;%1&quot; is damaged or incomplete and cannot be unpacked</translation>
    </message>
    <message>
        <source>「%1」的壓縮檔解開後有 %2 MB，工作資料夾只剩 %3 MB 空間</source>
        <translation>The archive of &quot;%1&quot; unpacks to %2 MB; the working folder has only %3 MB free</translation>
    </message>
</context>
<context>
    <name>PagingTypeDialog</name>
    <message>
        <source>選 擇 製 作 方 式</source>
        <translation>How to make it</translation>
    </message>
    <message>
        <source>製作本書</source>
        <translation>This book</translation>
    </message>
    <message>
        <source>製作部分書籍</source>
        <translation>Some books</translation>
    </message>
    <message>
        <source>全套製作</source>
        <translation>Whole set</translation>
    </message>
</context>
<context>
    <name>PairingJob</name>
    <message>
        <source>不需填寫</source>
        <translation>Not needed</translation>
    </message>
    <message>
        <source>智慧分頁起始號未填寫</source>
        <translation>The first paging number is missing</translation>
    </message>
    <message>
        <source> 的標記檔找不到！</source>
        <translation>: label file not found!</translation>
    </message>
    <message>
        <source>檔案過大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>檔案不足 %1 位元組</source>
        <translation>the file is shorter than %1 bytes</translation>
    </message>
    <message>
        <source>%1 的標記檔無法使用（%2）：%3</source>
        <translation>The label file of %1 cannot be used (%2): %3</translation>
    </message>
    <message>
        <source>%1 需要 %2 張貼紙，從 %3 號起會超過%4的最後一號 %5，請改用較小的起始號</source>
        <translation>%1 needs %2 stickers: starting at %3 would go past the last %4 number %5. Please use a smaller first number.</translation>
    </message>
    <message>
        <source>無法寫入 %1：%2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>「%1」的智慧分頁號碼會是 %2，超過最大的 %3 號，請改用較小的起始號</source>
        <translation>&quot;%1&quot; would get smart paging number %2, past the last number %3. Please use a smaller start number.</translation>
    </message>
</context>
<context>
    <name>PenCheck</name>
    <message>
        <source>智慧分頁標籤檔缺少音檔</source>
        <translation>Smart-paging labels without their audio</translation>
    </message>
    <message>
        <source>智慧分頁音檔缺少標籤檔</source>
        <translation>Smart-paging audio without its label</translation>
    </message>
    <message>
        <source>損壞的標籤檔</source>
        <translation>Damaged labels</translation>
    </message>
    <message>
        <source>清單中沒有音檔的號碼</source>
        <translation>Codes in lists that have no audio</translation>
    </message>
    <message>
        <source>損壞的清單</source>
        <translation>Damaged lists</translation>
    </message>
    <message>
        <source>不是 MPEG-1 Layer III 的音檔</source>
        <translation>Audio that is not MPEG-1 Layer III</translation>
    </message>
    <message>
        <source>無法解碼的音檔</source>
        <translation>Audio that cannot be decoded</translation>
    </message>
    <message>
        <source>不符合命名規則的檔案</source>
        <translation>Files that follow no naming rule</translation>
    </message>
    <message>
        <source>遺留的暫存檔</source>
        <translation>Stale temporary files</translation>
    </message>
    <message>
        <source>檔案太多，檢查未完成</source>
        <translation>Too many files: the check stopped</translation>
    </message>
    <message>
        <source>備份資料夾中沒有可補回的檔案</source>
        <translation>the backup folder holds nothing to restore</translation>
    </message>
    <message>
        <source>標籤檔不會被覆蓋，請重新製作這本書</source>
        <translation>labels are never overwritten; build this book again</translation>
    </message>
    <message>
        <source>清單不會被覆蓋，請重新寫入這個清單</source>
        <translation>lists are never overwritten; write this list again</translation>
    </message>
    <message>
        <source>音檔不會被覆蓋或刪除，請重新轉入這個音檔</source>
        <translation>audio is never overwritten or deleted; transfer this audio again</translation>
    </message>
    <message>
        <source>使用者的檔案不會被改名或刪除</source>
        <translation>the user&apos;s files are never renamed or deleted</translation>
    </message>
    <message>
        <source>無法刪除暫存檔</source>
        <translation>the temporary file could not be removed</translation>
    </message>
    <message>
        <source>韌體版本：%1</source>
        <translation>Firmware version: %1</translation>
    </message>
    <message>
        <source>剩餘空間：%1 MB</source>
        <translation>Free space: %1 MB</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>點讀筆沒有發現問題</source>
        <translation>Nothing wrong was found on the pen</translation>
    </message>
    <message>
        <source>已從備份補回 %1 個檔案</source>
        <translation>%1 files restored from the backup</translation>
    </message>
    <message>
        <source>已刪除 %1 個遺留的暫存檔</source>
        <translation>%1 stale temporary files removed</translation>
    </message>
    <message>
        <source>%1：%2（%3）</source>
        <translation>%1: %2 (%3)</translation>
    </message>
    <message>
        <source>點讀筆已修復</source>
        <translation>The pen is repaired</translation>
    </message>
</context>
<context>
    <name>PenCheckJob</name>
    <message>
        <source>點讀筆上已有這個檔案，不會覆蓋</source>
        <translation>the pen already has this file; it is not overwritten</translation>
    </message>
    <message>
        <source>點讀筆空間不足</source>
        <translation>not enough space on the pen</translation>
    </message>
    <message>
        <source>無法執行解碼程式 %1：%2</source>
        <translation>Cannot run the decoder %1: %2</translation>
    </message>
</context>
<context>
    <name>PenDetection</name>
    <message>
        <source>QUPO未接上。請接上後重新檢查</source>
        <translation>QUPO pen not connected. Connect it and check again</translation>
    </message>
    <message>
        <source>重新檢查</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>下載更新...</source>
        <translation>Download update...</translation>
    </message>
</context>
<context>
    <name>PenFiles</name>
    <message>
        <source>無法建立資料夾 %1</source>
        <translation>Could not create the folder %1</translation>
    </message>
    <message>
        <source>無法寫入 %1：%2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>無法讀取 %1：%2</source>
        <translation>Could not read %1: %2</translation>
    </message>
    <message>
        <source>不是一般檔案：%1</source>
        <translation>Not a regular file: %1</translation>
    </message>
    <message>
        <source>無法刪除 %1：%2</source>
        <translation>Cannot delete %1: %2</translation>
    </message>
    <message>
        <source>不是遺留的暫存檔：%1</source>
        <translation>Not a stale temporary file: %1</translation>
    </message>
    <message>
        <source>無法建立資料夾 %1：%2</source>
        <translation>Could not create the folder %1: %2</translation>
    </message>
    <message>
        <source>無法寫入 %1：這是連結，不是資料夾</source>
        <translation>Cannot write %1: it is a link, not a folder</translation>
    </message>
    <message>
        <source>無法寫入 %1：這不是資料夾</source>
        <translation>Cannot write %1: it is not a folder</translation>
    </message>
    <message>
        <source>無法寫入 %1：點讀筆的這個檔案不可覆寫</source>
        <translation>Cannot write %1: this file of the pen is never replaced</translation>
    </message>
    <message>
        <source>無法寫入 %1：資料夾在寫入期間被換掉了</source>
        <translation>Cannot write %1: its folder was swapped during the write</translation>
    </message>
    <message>
        <source>無法寫入 %1：寫入期間已出現同名檔案，不會覆蓋</source>
        <translation>Cannot write %1: a file of that name appeared during the write; it is not replaced</translation>
    </message>
</context>
<context>
    <name>PenLock</name>
    <message>
        <source>點讀筆 %1 正由另一個工作使用中，請等它結束後再試。</source>
        <translation>The pen %1 is in use by another job; try again once it has ended.</translation>
    </message>
</context>
<context>
    <name>PenNaming</name>
    <message>
        <source>單色貼紙</source>
        <translation>Single-colour</translation>
    </message>
    <message>
        <source>四色貼紙</source>
        <translation>Four-colour</translation>
    </message>
    <message>
        <source>隨身聽</source>
        <translation>Music player</translation>
    </message>
    <message>
        <source>一個播放清單最多只能有 %1 個號碼，目前有 %2 個。</source>
        <translation>A play list can hold at most %1 numbers; this one has %2.</translation>
    </message>
    <message>
        <source>播放碼 %1 超出範圍。</source>
        <translation>Play code %1 is out of range.</translation>
    </message>
</context>
<context>
    <name>PenWait</name>
    <message>
        <source>QUPO未接上！請接上QUPO後繼續</source>
        <translation>QUPO pen not connected! Please connect it to go on</translation>
    </message>
</context>
<context>
    <name>PlayEditPage</name>
    <message>
        <source>四色貼紙請選擇 ABCD</source>
        <translation>Please choose A, B, C or D for four-colour stickers</translation>
    </message>
    <message>
        <source>單色貼紙</source>
        <translation>Single-colour</translation>
    </message>
    <message>
        <source>四色貼紙</source>
        <translation>Four-colour</translation>
    </message>
    <message>
        <source>隨身聽</source>
        <translation>Music player</translation>
    </message>
    <message>
        <source>起始號</source>
        <translation>First number</translation>
    </message>
    <message>
        <source>終止號</source>
        <translation>Last number</translation>
    </message>
    <message>
        <source>總播放號碼</source>
        <translation>Play-all number</translation>
    </message>
    <message>
        <source>範圍為 1~468 號</source>
        <translation>From 1 to 468</translation>
    </message>
    <message>
        <source>寫入點讀筆</source>
        <translation>Write to pen</translation>
    </message>
</context>
<context>
    <name>ProgressOverlay</name>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>取消中...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>QUPO 小提醒</source>
        <translation>QUPO Reminder</translation>
    </message>
    <message>
        <source>傳輸中。。。。</source>
        <translation>Transferring...</translation>
    </message>
    <message>
        <source>傳輸完成</source>
        <translation>All done!</translation>
    </message>
    <message>
        <source>確  定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>音量調整：</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source>建議範圍:  -20 ~ 20</source>
        <translation>Suggested: -20 to 20</translation>
    </message>
</context>
<context>
    <name>SelBookDialog</name>
    <message>
        <source>請勾選欲製作之書籍</source>
        <translation>Tick the books to make</translation>
    </message>
    <message>
        <source>口</source>
        <translation>☐</translation>
    </message>
    <message>
        <source>書名</source>
        <translation>Book title</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>SelDirPanel</name>
    <message>
        <source>請選擇檔案來源的目錄</source>
        <translation>Please choose the folder the files come from</translation>
    </message>
    <message>
        <source>QUPO 小提醒</source>
        <translation>QUPO Reminder</translation>
    </message>
    <message>
        <source>請選擇 MP3 檔案所在的目錄</source>
        <translation>Please choose the folder with the MP3 files</translation>
    </message>
    <message>
        <source>確定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取  消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 等 %2 個檔案</source>
        <translation>%1 and others (%2 files)</translation>
    </message>
    <message>
        <source>「%1」要用：%2</source>
        <translation>&quot;%1&quot; wants: %2</translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>下載更新...</source>
        <translation>Download update...</translation>
    </message>
    <message>
        <source>備份位置必須是完整路徑（以 / 開頭）：%1</source>
        <translation>The backup location must be a full path (starting with /): %1</translation>
    </message>
    <message>
        <source>請選擇要用來備份的目錄</source>
        <translation>Please choose the folder for backups</translation>
    </message>
    <message>
        <source>備&#x3000;份&#x3000;位&#x3000;置</source>
        <translation>Backup folder</translation>
    </message>
    <message>
        <source>選擇資料夾</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>傳輸時自動備份</source>
        <translation>Auto backup</translation>
    </message>
    <message>
        <source>點讀筆韌體版本：</source>
        <translation>Pen firmware:</translation>
    </message>
    <message>
        <source>(請充滿電再更新)</source>
        <translation>(Charge fully before updating)</translation>
    </message>
    <message>
        <source>應用程式版本：</source>
        <translation>App version:</translation>
    </message>
    <message>
        <source>下載升級版...</source>
        <translation>Download upgrade...</translation>
    </message>
    <message>
        <source>診斷記錄：</source>
        <translation>Diagnostic log:</translation>
    </message>
</context>
<context>
    <name>StagingPipeline</name>
    <message>
        <source>無法讀取檔名含有無法辨識字元的音檔：%1</source>
        <translation>Could not read an audio file whose name has unreadable characters: %1</translation>
    </message>
    <message>
        <source>找不到音檔：%1</source>
        <translation>Audio file not found: %1</translation>
    </message>
    <message>
        <source>音檔是空的：%1</source>
        <translation>The audio file is empty: %1</translation>
    </message>
    <message>
        <source>無法寫入 %1：%2</source>
        <translation>Could not write %1: %2</translation>
    </message>
    <message>
        <source>無法讀取音檔：%1（%2）</source>
        <translation>Could not read the audio file: %1 (%2)</translation>
    </message>
    <message>
        <source>光碟音軌 %1</source>
        <translation>CD track %1</translation>
    </message>
    <message>
        <source>無法轉換音檔：%1</source>
        <translation>Could not convert the audio file: %1</translation>
    </message>
    <message>
        <source>無法寫入 %1</source>
        <translation>Could not write %1</translation>
    </message>
    <message>
        <source>無法調整音量：%1</source>
        <translation>Could not adjust the volume: %1</translation>
    </message>
    <message>
        <source>工作資料夾的空間已滿，無法處理：%1</source>
        <translation>The working folder is full; could not process: %1</translation>
    </message>
    <message>
        <source>找不到工具 %1（%2）</source>
        <translation>Tool not found: %1 (%2)</translation>
    </message>
    <message>
        <source>音檔太短，無法調整音量，已直接複製：%1</source>
        <translation>Too short for a loudness adjustment, copied as it is: %1</translation>
    </message>
    <message>
        <source>音檔不是一般檔案：%1</source>
        <translation>The audio file is not a regular file: %1</translation>
    </message>
    <message>
        <source>檔名含有換行，無法合併：%1</source>
        <translation>The file name holds a line break and cannot be joined: %1</translation>
    </message>
</context>
<context>
    <name>StopJobQuestion</name>
    <message>
        <source>目前的工作還在進行。要停止工作並關閉程式嗎？</source>
        <translation>A job is still running. Stop it and close the program?</translation>
    </message>
    <message>
        <source>停止並關閉</source>
        <translation>Stop and close</translation>
    </message>
    <message>
        <source>繼續工作</source>
        <translation>Keep working</translation>
    </message>
</context>
<context>
    <name>TLogForm</name>
    <message>
        <source>搜尋</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>離開</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>找不到關於 &quot;%1&quot; 的任何紀錄</source>
        <translation>No records found for &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>選取工作模式</source>
        <translation>Choose what to do</translation>
    </message>
    <message>
        <source>選取轉檔轉入格式</source>
        <translation>Choose where the audio comes from</translation>
    </message>
    <message>
        <source>備&#x3000;&#x3000;份</source>
        <translation>Back up</translation>
    </message>
    <message>
        <source>回&#x3000;&#x3000;復</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>智慧傳輸</source>
        <translation>Smart Transfer</translation>
    </message>
    <message>
        <source>智慧分頁</source>
        <translation>Smart Paging</translation>
    </message>
    <message>
        <source>小工具</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>音樂光碟</source>
        <translation>Audio CD</translation>
    </message>
    <message>
        <source>數位音檔</source>
        <translation>Audio files</translation>
    </message>
    <message>
        <source>資料備份</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>總播放編輯</source>
        <translation>Play-all lists</translation>
    </message>
    <message>
        <source>雜誌卡製作</source>
        <translation>Magazine cards</translation>
    </message>
    <message>
        <source>教材音檔下載</source>
        <translation>Textbook audio</translation>
    </message>
    <message>
        <source>點讀筆小幫手</source>
        <translation>Reading Pen Helper</translation>
    </message>
    <message>
        <source>未偵測到多功能點讀筆無法進行回復</source>
        <translation>No reading pen found, so nothing can be restored</translation>
    </message>
    <message>
        <source>未偵測到多功能點讀筆無法進行備份</source>
        <translation>No reading pen found, so nothing can be backed up</translation>
    </message>
    <message>
        <source>智慧傳輸 歷史資料查詢</source>
        <translation>Smart Transfer history</translation>
    </message>
    <message>
        <source>智慧分頁 歷史資料查詢</source>
        <translation>Smart Paging history</translation>
    </message>
</context>
<context>
    <name>TextbookInstall</name>
    <message>
        <source>已安裝</source>
        <translation>Installed</translation>
    </message>
    <message>
        <source>請先勾選要安裝的教材音檔</source>
        <translation>Please tick the textbook audio to install first</translation>
    </message>
    <message>
        <source>以下教材音檔未安裝：
%1</source>
        <translation>This textbook audio was not installed:
%1</translation>
    </message>
    <message>
        <source>教材音檔安裝完成</source>
        <translation>Textbook audio installed</translation>
    </message>
    <message>
        <source>沒有下載位址</source>
        <translation>No download address</translation>
    </message>
    <message>
        <source>%1：沒有下載位址</source>
        <translation>%1: no download address</translation>
    </message>
    <message>
        <source>下載中...</source>
        <translation>Downloading...</translation>
    </message>
    <message>
        <source>教材音檔下載中... </source>
        <translation>Downloading textbook audio... </translation>
    </message>
    <message>
        <source>已取消下載 %1</source>
        <translation>Download cancelled: %1</translation>
    </message>
    <message>
        <source>下載失敗 %1</source>
        <translation>Download failed: %1</translation>
    </message>
    <message>
        <source>教材音檔安裝中... </source>
        <translation>Installing textbook audio... </translation>
    </message>
    <message>
        <source>無法寫入 %1：找不到點讀筆 %2</source>
        <translation>Could not write %1: the pen %2 was not found</translation>
    </message>
    <message>
        <source>複製失敗</source>
        <translation>Copy failed</translation>
    </message>
    <message>
        <source>「%1」安裝失敗，已停止安裝。
%2</source>
        <translation>Could not install &quot;%1&quot;; installing stopped.
%2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>未接上點讀筆，已略過</source>
        <translation>skipped: no pen connected</translation>
    </message>
    <message>
        <source>網路連線錯誤</source>
        <translation>Network connection error</translation>
    </message>
    <message>
        <source>網路連線錯誤（HTTP %1）</source>
        <translation>Network connection error (HTTP %1)</translation>
    </message>
    <message>
        <source>教材音檔安裝已停止</source>
        <translation>Textbook audio install stopped</translation>
    </message>
    <message>
        <source>%1 是點讀筆的標記檔，不可覆寫</source>
        <translation>%1 is the pen&apos;s marker file and is never replaced</translation>
    </message>
    <message>
        <source>%1 不是音檔</source>
        <translation>%1 is not audio</translation>
    </message>
    <message>
        <source>%1 的檔名無法存到點讀筆</source>
        <translation>The name of %1 cannot be stored on a pen</translation>
    </message>
</context>
<context>
    <name>TextbookPage</name>
    <message>
        <source>口</source>
        <translation>☐</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>標題</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>狀態</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>下載安裝</source>
        <translation>Install</translation>
    </message>
</context>
<context>
    <name>TrackGrid</name>
    <message>
        <source>貼紙號碼最多只能記錄 %1 筆，這個號碼沒有保留。</source>
        <translation>At most %1 sticker numbers can be kept; this number was not kept.</translation>
    </message>
    <message>
        <source>請先選擇貼紙</source>
        <translation>Please choose a sticker type first</translation>
    </message>
    <message>
        <source>請先選擇分層</source>
        <translation>Please choose the layers first</translation>
    </message>
    <message>
        <source>請輸入 %1 ~ %2 的數字</source>
        <translation>Please enter a number from %1 to %2</translation>
    </message>
    <message>
        <source>點讀筆中有相同編號的檔案</source>
        <translation>The pen already has this number</translation>
    </message>
    <message>
        <source>表格中有同號</source>
        <translation>Number used twice in the list</translation>
    </message>
    <message>
        <source>已超出範圍</source>
        <translation>Out of range</translation>
    </message>
    <message>
        <source>選擇分層</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>選擇貼紙</source>
        <translation>Sticker type</translation>
    </message>
    <message>
        <source>標題</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>長度</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>分層</source>
        <translation>Layer</translation>
    </message>
    <message>
        <source>貼紙號碼</source>
        <translation>Sticker no.</translation>
    </message>
    <message>
        <source>選擇音檔</source>
        <translation>Choose audio files</translation>
    </message>
    <message>
        <source>單色貼紙</source>
        <translation>Single-colour</translation>
    </message>
    <message>
        <source>四色貼紙</source>
        <translation>Four-colour</translation>
    </message>
    <message>
        <source>隨 身 聽</source>
        <translation>Music player</translation>
    </message>
    <message>
        <source>請輸入編號</source>
        <translation>Enter no.</translation>
    </message>
    <message>
        <source>所有音檔</source>
        <translation>All audio files</translation>
    </message>
</context>
<context>
    <name>TrackListFile</name>
    <message>
        <source>CD音軌 </source>
        <translation>CD track </translation>
    </message>
</context>
<context>
    <name>TrackPage</name>
    <message>
        <source>選擇音檔</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>開始轉檔</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>選擇貼紙</source>
        <translation>Sticker type</translation>
    </message>
    <message>
        <source>選擇分層</source>
        <translation>Layers</translation>
    </message>
    <message>
        <source>建立總播放  號碼：</source>
        <translation>Play-all no.:</translation>
    </message>
    <message>
        <source>範圍為 1~468 號</source>
        <translation>From 1 to 468</translation>
    </message>
</context>
<context>
    <name>TransferCommand</name>
    <message>
        <source>找不到點讀筆資料夾 %1</source>
        <translation>Pen folder %1 not found</translation>
    </message>
    <message>
        <source>%1 不是點讀筆：找不到 BOOK/OPEN.GMP</source>
        <translation>%1 is not a pen: BOOK/OPEN.GMP not found</translation>
    </message>
    <message>
        <source>請輸入 %1 ~ %2 的數字</source>
        <translation>Please enter a number from %1 to %2</translation>
    </message>
</context>
<context>
    <name>TransferJob</name>
    <message>
        <source>下列音檔無法讀取，沒有寫入任何檔案。請從清單移除後再轉換：
%1</source>
        <translation>These audio files cannot be read, and nothing was written. Remove them from the list and convert again:
%1</translation>
    </message>
    <message>
        <source>無法寫入 %1：找不到點讀筆 %2</source>
        <translation>Could not write %1: the pen %2 was not found</translation>
    </message>
    <message>
        <source>點讀筆 %1 的空間已滿，無法寫入 %2</source>
        <translation>The pen %1 is full; could not write %2</translation>
    </message>
    <message>
        <source>請先選擇貼紙</source>
        <translation>Please choose a sticker type first</translation>
    </message>
    <message>
        <source>請先選擇分層</source>
        <translation>Please choose the layers first</translation>
    </message>
    <message>
        <source>點讀筆中有相同編號的檔案。確定要覆蓋？</source>
        <translation>The pen already has files with these numbers. Replace them?</translation>
    </message>
    <message>
        <source>請更正總播放號碼</source>
        <translation>Please correct the play-all number</translation>
    </message>
    <message>
        <source>總播放最多只能有 %1 首，目前勾選了 %2 首。請減少勾選的項目。</source>
        <translation>A play-all list can hold at most %1 tracks, and %2 are ticked. Please tick fewer.</translation>
    </message>
    <message>
        <source>點讀筆中有相同的總播放號碼。您要以新的內容覆蓋舊的嗎？</source>
        <translation>The pen already has this play-all number. Replace the old list with the new one?</translation>
    </message>
    <message>
        <source>勾選項目有未填寫音樂號碼！</source>
        <translation>Some ticked rows have no sticker number!</translation>
    </message>
    <message>
        <source>第 %1 列的音樂號碼或分層無效：%2 %3</source>
        <translation>The number or layer in row %1 is not valid: %2 %3</translation>
    </message>
    <message>
        <source>音樂號碼 %1 超出%2的範圍 %3 ~ %4，請更正後再轉換</source>
        <translation>Number %1 is outside the %2 range %3 to %4. Please correct it and convert again.</translation>
    </message>
    <message>
        <source>總播放號碼未完成設定！</source>
        <translation>The play-all number is not finished!</translation>
    </message>
    <message>
        <source>總播放號碼設定中... </source>
        <translation>Setting the play-all number... </translation>
    </message>
    <message>
        <source>使用紀錄未寫入：%1</source>
        <translation>The history line was not written: %1</translation>
    </message>
</context>
<context>
    <name>UpdateOffers</name>
    <message>
        <source>點讀筆韌體有新版本，請到設定中更新</source>
        <translation>New pen firmware is available. Please update it in Settings.</translation>
    </message>
</context>
<context>
    <name>WindowInteraction</name>
    <message>
        <source>正在停止目前的工作，請稍候...</source>
        <translation>Stopping the running job, please wait...</translation>
    </message>
</context>
<context>
    <name>WorkingFolder</name>
    <message>
        <source>無法在暫存資料夾 %1 建立工作資料夾：%2</source>
        <translation>Could not create the working folder in the temporary folder %1: %2</translation>
    </message>
    <message>
        <source>無法建立資料夾 %1</source>
        <translation>Could not create the folder %1</translation>
    </message>
</context>
<context>
    <name>qupo-cli</name>
    <message>
        <source>貼紙號碼的相對檔名與播放碼（KIND 1-3，LAYER A-D）</source>
        <translation>relative file name and play code of a sticker number (KIND 1-3, LAYER A-D)</translation>
    </message>
    <message>
        <source>點讀筆資料夾的韌體版本；--install：和設定頁一樣下載公告的韌體，寫入需要更新的點讀筆，並印出完成更新的步驟</source>
        <translation>firmware version of a pen folder; --install: download the announced firmware as the settings page does, put it onto the pens that need it and print the steps that finish the update</translation>
    </message>
    <message>
        <source>--install    下載並寫入新韌體
--charged    確認點讀筆已充滿電（回答電量問題；沒有它就不更新）
--pen DIR    點讀筆資料夾，可重複；未指定時用接上的點讀筆</source>
        <translation>--install    download and write the new firmware
--charged    the pens are fully charged (answers the battery question; without it nothing is updated)
--pen DIR    a pen folder, may be repeated; without it the attached pens</translation>
    </message>
    <message>
        <source>接上的點讀筆：根資料夾、Tab、韌體版本</source>
        <translation>attached pens: root folder, a tab, firmware version</translation>
    </message>
    <message>
        <source>0  找到點讀筆
1  沒有接上點讀筆
2  參數錯誤</source>
        <translation>0  pens found
1  no pen attached
2  wrong arguments</translation>
    </message>
    <message>
        <source>更新伺服器公告的最新版本</source>
        <translation>newest versions announced by the update server</translation>
    </message>
    <message>
        <source>把標籤資料庫更新到最新；印出目錄的行數</source>
        <translation>bring the label database up to date; prints the number of catalogue lines</translation>
    </message>
    <message>
        <source>--force    即使版本相同也重新下載</source>
        <translation>--force    download again even when the version is the same</translation>
    </message>
    <message>
        <source>和設定頁一樣下載公告的新版安裝程式（不會執行它）：印出存放的檔案，或下載網頁的位址；已是最新版本時印出目前的版本</source>
        <translation>download the announced installer as the settings page does (it is never run): prints the file saved, or the address of the download page; the running version when it is the newest</translation>
    </message>
    <message>
        <source>--folder DIR    存放安裝程式的資料夾（預設為下載資料夾）</source>
        <translation>--folder DIR    where the installer is saved (default: the download folder)</translation>
    </message>
    <message>
        <source>把音檔轉檔、調整音量後從貼紙號碼 N 起複製到點讀筆，或擷取光碟機（QUPO_CD_DRIVE）中光碟的曲目；已有的檔案只有加 --overwrite 才會取代</source>
        <translation>encode and adjust audio files and copy them onto pens under sticker numbers from N, or rip the tracks of the disc in the drive (QUPO_CD_DRIVE); existing files are replaced only with --overwrite</translation>
    </message>
    <message>
        <source>--kind K         貼紙種類：1 單色、2 四色、3 隨身聽
--layers LAYERS  圖層 A-D
--start N        第一個貼紙號碼
--gain G         音量調整 -30 到 30
--memo M         同時寫入總播放清單 M
--backup DIR     備份資料夾
--no-backup      不自動備份
--overwrite      取代點讀筆上已有的檔案
--pen DIR        點讀筆資料夾，可重複
--cd             擷取光碟的曲目
--tracks N,N...  只擷取這些曲目</source>
        <translation>--kind K         sticker kind: 1 single-colour, 2 four-colour, 3 music player
--layers LAYERS  layers A-D
--start N        first sticker number
--gain G         volume adjustment -30 to 30
--memo M         also write total-play list M
--backup DIR     backup folder
--no-backup      no automatic backup
--overwrite      replace files the pen already has
--pen DIR        a pen folder, may be repeated
--cd             rip the tracks of the disc
--tracks N,N...  only these tracks</translation>
    </message>
    <message>
        <source>教材清單（編號、Tab、書名），或把這些列安裝到點讀筆</source>
        <translation>the textbook list (number, a tab, title), or install those rows onto pen folders</translation>
    </message>
    <message>
        <source>--install N[,N...]  安裝這些編號的教材
--pen DIR           點讀筆資料夾，可重複</source>
        <translation>--install N[,N...]  install the textbooks of these numbers
--pen DIR           a pen folder, may be repeated</translation>
    </message>
    <message>
        <source>把貼紙號碼 START 到 END 寫成點讀筆上的總播放清單 NUMBER</source>
        <translation>write total-play list NUMBER for sticker numbers START to END onto pen folders</translation>
    </message>
    <message>
        <source>--kind K         貼紙種類 1-3
--layers LAYERS  圖層 A-D
--overwrite      取代已有的清單
--backup DIR     備份資料夾
--no-backup      不自動備份
--pen DIR        點讀筆資料夾，可重複</source>
        <translation>--kind K         sticker kind 1-3
--layers LAYERS  layers A-D
--overwrite      replace an existing list
--backup DIR     backup folder
--no-backup      no automatic backup
--pen DIR        a pen folder, may be repeated</translation>
    </message>
    <message>
        <source>把單色貼紙號碼 START 到 END 寫成點讀筆上的雜誌卡 CARD</source>
        <translation>write magazine card CARD for single-colour numbers START to END onto pen folders</translation>
    </message>
    <message>
        <source>--overwrite   取代已有的雜誌卡
--backup DIR  備份資料夾
--no-backup   不自動備份
--pen DIR     點讀筆資料夾，可重複</source>
        <translation>--overwrite   replace an existing card
--backup DIR  backup folder
--no-backup   no automatic backup
--pen DIR     a pen folder, may be repeated</translation>
    </message>
    <message>
        <source>點讀筆資料夾裡有什麼，以及哪些號碼播放它們</source>
        <translation>what a pen folder holds and which codes play it</translation>
    </message>
    <message>
        <source>--json  以 JSON 輸出</source>
        <translation>--json  print JSON</translation>
    </message>
    <message>
        <source>檢查點讀筆，依類別列出並計數問題；--repair 從備份資料夾補回點讀筆缺少的檔案並刪除遺留的暫存檔，不覆蓋也不刪除使用者的檔案</source>
        <translation>Check a pen: what is wrong, grouped and counted; --repair copies back from the backup folder what the pen lacks and removes stale temporaries, never overwriting or deleting the user&apos;s files</translation>
    </message>
    <message>
        <source>--backup DIR  備份資料夾（預設為視窗設定的備份資料夾）
--repair      修復，然後再檢查一次</source>
        <translation>--backup DIR  backup folder (default: the window&apos;s backup folder)
--repair      repair, then check again</translation>
    </message>
    <message>
        <source>0  沒有問題（--repair：修復後沒有留下問題）
1  有問題留下，或檢查失敗
2  參數錯誤</source>
        <translation>0  nothing wrong (--repair: nothing left broken)
1  something is left broken, or the check failed
2  wrong arguments</translation>
    </message>
    <message>
        <source>更新標籤資料庫，印出條碼找到的書與套書；多本光碟書以光碟機中的光碟區分</source>
        <translation>bring the label database up to date and print the books and sets found for a barcode; several CD books are told apart by the disc in the drive</translation>
    </message>
    <message>
        <source>更新標籤資料庫，印出光碟機中的光碟所屬的書，最相符的在前：ISBN、書名、光碟編號、相差的秒數</source>
        <translation>bring the label database up to date and print the books whose disc is the audio CD in the drive, best match first: ISBN, title, disc number and the difference in seconds</translation>
    </message>
    <message>
        <source>0  找到至少一本書
1  找不到，或失敗
2  參數錯誤</source>
        <translation>0  at least one book found
1  none found, or failed
2  wrong arguments</translation>
    </message>
    <message>
        <source>把點讀筆的錄音檔（--all：所有檔案）複製到備份資料夾</source>
        <translation>copy the pen&apos;s recordings (--all: every file) into the backup folder</translation>
    </message>
    <message>
        <source>--all         所有檔案，不只錄音檔
--backup DIR  備份資料夾</source>
        <translation>--all         every file, not only recordings
--backup DIR  backup folder</translation>
    </message>
    <message>
        <source>傳輸或分頁紀錄，新的在前，欄位以 Tab 分隔；--find：含有 TEXT 的最新一筆</source>
        <translation>transfer or paging history, newest first, fields separated by tabs; --find: the newest entry holding TEXT</translation>
    </message>
    <message>
        <source>--find TEXT   含有 TEXT 的最新一筆
--backup DIR  備份資料夾</source>
        <translation>--find TEXT   the newest entry holding TEXT
--backup DIR  backup folder</translation>
    </message>
    <message>
        <source>0  全部完成
1  失敗或被拒絕（訊息說明原因）
2  參數錯誤</source>
        <translation>0  all done
1  failed or refused (the message says why)
2  wrong arguments</translation>
    </message>
    <message>
        <source>命令：</source>
        <translation>Commands:</translation>
    </message>
    <message>
        <source>結束碼：</source>
        <translation>Exit codes:</translation>
    </message>
    <message>
        <source>選項：</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>選擇條碼的書並配對：每本書印出分頁號碼、代碼名稱與貼紙範圍；--pair-only 到此為止，把準備好的標籤檔放入 --labels 資料夾，不動任何點讀筆；否則接著製作每一本書，標籤檔與音檔一起寫入點讀筆（有 BOOK/OPEN.GMP 的資料夾）</source>
        <translation>choose the books of a barcode and pair them: prints paging number, code name and sticker range per book; --pair-only stops there and puts the prepared label files into the --labels folder, touching no pen; otherwise builds every book and writes each label with its audio onto the pens (folders holding BOOK/OPEN.GMP)</translation>
    </message>
    <message>
        <source>--isbn ISBN           單書或套書條碼
--pick N              條碼有多本書時選第 N 本
--books this|all|K,K  套書要製作的書
--start P             第一個分頁號碼
--single N            單色貼紙起始號碼
--four N              四色貼紙起始號碼
--pair-only           只配對，不製作
--labels DIR          配對準備好的標籤檔放到這裡
--pen DIR             點讀筆資料夾，可重複
--lab K=PATH          第 K 本書的標籤檔
--file K=PATH         第 K 本書的音檔
--folder DIR          音檔資料夾
--next-drive IMAGE    換片時的下一片光碟
--gain G              音量調整 -30 到 30
--backup DIR          備份資料夾
--no-backup           不自動備份</source>
        <translation>--isbn ISBN           book or set barcode
--pick N              the Nth book when the barcode has several
--books this|all|K,K  the books of a set to build
--start P             first paging number
--single N            first single-colour sticker number
--four N              first four-colour sticker number
--pair-only           pair only, do not build
--labels DIR          where the prepared label files go
--pen DIR             a pen folder, may be repeated
--lab K=PATH          label file of book K
--file K=PATH         audio file of book K
--folder DIR          audio folder
--next-drive IMAGE    the next disc at a disc change
--gain G              volume adjustment -30 to 30
--backup DIR          backup folder
--no-backup           no automatic backup</translation>
    </message>
    <message>
        <source>把備份的錄音檔（--all：也包括 .mp3 與 .lab）複製回點讀筆；點讀筆上比備份新且內容不同的檔案會保留並列出</source>
        <translation>copy the backed-up recordings (--all: also .mp3 and .lab files) back onto the pen; a pen file newer than its differing backup copy is kept and listed</translation>
    </message>
    <message>
        <source>--all            也回復 .mp3 與 .lab 檔
--replace-newer  以備份取代點讀筆上較新的檔案
--backup DIR     備份資料夾</source>
        <translation>--all            also restore .mp3 and .lab files
--replace-newer  replace newer files on the pen with the backup copies
--backup DIR     backup folder</translation>
    </message>
</context>
</TS>
