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
        <translation>“%1” wants: %2</translation>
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
    <name>TransferJob</name>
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
</context>
<context>
    <name>UpdateOffers</name>
    <message>
        <source>點讀筆韌體有新版本，請到設定中更新</source>
        <translation>New pen firmware is available. Please update it in Settings.</translation>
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
</TS>
