<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>data::NewBase</name>
    <message>
        <source>Cannot read the built-in script %1.</source>
        <translation>Не удалось прочитать встроенный сценарий %1.</translation>
    </message>
    <message>
        <source>Cannot build %1: %2.</source>
        <translation>Не удалось построить %1: %2.</translation>
    </message>
    <message>
        <source>Cannot open %1: %2.</source>
        <translation>Не удалось открыть %1: %2.</translation>
    </message>
    <message>
        <source>the new database</source>
        <translation>новую базу данных</translation>
    </message>
    <message>
        <source>Cannot build the new database: out of memory.</source>
        <translation>Не удалось построить новую базу данных: не хватает памяти.</translation>
    </message>
</context>
<context>
    <name>data::NewFile</name>
    <message>
        <source>%1 already exists; it is left as it is.</source>
        <translation>%1 уже есть; файл оставлен как есть.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>Не удалось записать %1: %2.</translation>
    </message>
    <message>
        <source>Cannot create %1: %2.</source>
        <translation>Не удалось создать %1: %2.</translation>
    </message>
    <message>
        <source>Cannot open the folder %1: %2.</source>
        <translation>Не удалось открыть папку %1: %2.</translation>
    </message>
</context>
<context>
    <name>platform::db::Connection</name>
    <message>
        <source>The database is not connected.</source>
        <translation>База данных не открыта.</translation>
    </message>
    <message>
        <source>%1 is not open</source>
        <translation>%1 не открыт</translation>
    </message>
    <message>
        <source>%1 is read-only, so nothing can be saved in it</source>
        <translation>%1 открыт только для чтения, сохранить в нём ничего нельзя</translation>
    </message>
    <message>
        <source>another program is writing to %1 and did not finish within a few seconds; try again once it has</source>
        <translation>другая программа записывает в %1 и не закончила за несколько секунд; повторите, когда она закончит</translation>
    </message>
    <message>
        <source>the disk that holds %1 is full</source>
        <translation>диск, на котором лежит %1, заполнен</translation>
    </message>
    <message>
        <source>%1 could not be read or written (an error of the disk or file system)</source>
        <translation>%1 не удалось прочитать или записать (ошибка диска или файловой системы)</translation>
    </message>
    <message>
        <source>%1 is not a database file, or it is damaged</source>
        <translation>%1 — не файл базы данных или он повреждён</translation>
    </message>
    <message>
        <source>%1 or the journal file beside it cannot be opened; the folder may be read-only</source>
        <translation>не удаётся открыть %1 или файл журнала рядом с ним; возможно, папка только для чтения</translation>
    </message>
    <message>
        <source>there is no permission to change %1</source>
        <translation>нет прав на изменение %1</translation>
    </message>
    <message>
        <source>the database refused the value: it breaks a rule of its tables</source>
        <translation>база данных не приняла значение: оно нарушает правило её таблиц</translation>
    </message>
    <message>
        <source>the value is too large for the database</source>
        <translation>значение слишком велико для базы данных</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>не хватает памяти</translation>
    </message>
    <message>
        <source>the database reported an error (%1)</source>
        <translation>база данных сообщила об ошибке (%1)</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>The connection string names no Data Source.</source>
        <translation>В строке подключения не указан источник данных (Data Source).</translation>
    </message>
    <message>
        <source>The database file %1 was not found.</source>
        <translation>Файл базы данных %1 не найден.</translation>
    </message>
    <message>
        <source>%1 is not a database file.</source>
        <translation>%1 — не файл базы данных.</translation>
    </message>
    <message>
        <source>Cannot open the database %1: %2.</source>
        <translation>Не удалось открыть базу данных %1: %2.</translation>
    </message>
    <message>
        <source>%1 lacks tables or columns that the program needs: it is a database of another program, of another version, or one changed by hand.</source>
        <translation>В %1 нет таблиц или столбцов, нужных программе: это база другой программы, другой версии или изменённая вручную.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>%1 не удаётся прочитать: %2.</translation>
    </message>
    <message>
        <source>%1 is empty: it holds none of the program&apos;s tables.</source>
        <translation>%1 пуст: в нём нет ни одной таблицы программы.</translation>
    </message>
    <message>
        <source>Cannot start writing to the database</source>
        <translation>Не удалось начать запись в базу данных</translation>
    </message>
    <message>
        <source>Cannot save the changes to the database</source>
        <translation>Не удалось сохранить изменения в базе данных</translation>
    </message>
    <message>
        <source>The database could not carry out the operation</source>
        <translation>База данных не смогла выполнить операцию</translation>
    </message>
    <message>
        <source>The changes of this operation were undone after an error; nothing of it was saved.</source>
        <translation>После ошибки изменения этой операции отменены; из неё ничего не сохранено.</translation>
    </message>
</context>
<context>
    <name>platform::db::Dataset</name>
    <message>
        <source>%1 holds a value that is not a number where the program expects one: it was changed by another program or by hand.</source>
        <translation>В %1 там, где программа ждёт число, стоит не число: файл изменён другой программой или вручную.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a whole number.</source>
        <translation>«%1» — не целое число.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a number.</source>
        <translation>«%1» — не число.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is neither yes nor no.</source>
        <translation>«%1» — ни «да», ни «нет».</translation>
    </message>
    <message>
        <source>The text is too long: it has %1 characters, and at most %2 fit here.</source>
        <translation>Текст слишком длинный: в нём %1 знаков, а здесь помещается не больше %2.</translation>
    </message>
    <message>
        <source>The text holds a control character (U+%1), such as a line break or a tab; it is not stored.</source>
        <translation>В тексте есть управляющий символ (U+%1), например перевод строки или табуляция; текст не сохранён.</translation>
    </message>
    <message>
        <source>The text holds an incomplete character; it is not stored.</source>
        <translation>В тексте есть неполный символ; текст не сохранён.</translation>
    </message>
    <message>
        <source>The data cannot be read: %1 no longer holds the tables and columns the program needs. Was it changed or replaced by another program?</source>
        <translation>Данные не удаётся прочитать: в %1 больше нет таблиц и столбцов, нужных программе. Может быть, файл изменила или заменила другая программа?</translation>
    </message>
    <message>
        <source>The data cannot be read</source>
        <translation>Данные не удаётся прочитать</translation>
    </message>
    <message>
        <source>The row that was current is no longer there.</source>
        <translation>Строки, которая была текущей, больше нет.</translation>
    </message>
    <message>
        <source>The database has already undone the changes of this operation after an error; nothing more of it is written.</source>
        <translation>После ошибки база данных уже отменила изменения этой операции; больше из неё ничего не записывается.</translation>
    </message>
    <message>
        <source>The new row was not saved</source>
        <translation>Новая строка не сохранена</translation>
    </message>
    <message>
        <source>The change was not saved</source>
        <translation>Изменение не сохранено</translation>
    </message>
    <message>
        <source>This row was deleted after it was shown here, by another program working on the same database or together with the row it belonged to. Your change to it was not saved.</source>
        <translation>Эта строка удалена после того, как была здесь показана: другой программой, работающей с той же базой данных, или вместе со строкой, к которой она относилась. Ваше изменение в ней не сохранено.</translation>
    </message>
    <message>
        <source>There is no row to delete.</source>
        <translation>Нет строки для удаления.</translation>
    </message>
    <message>
        <source>The row was not deleted</source>
        <translation>Строка не удалена</translation>
    </message>
</context>
<context>
    <name>platform::text</name>
    <message>
        <source>the disk is full</source>
        <translation>диск заполнен</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>дисковая квота исчерпана</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>файл слишком велик</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>нет прав доступа</translation>
    </message>
    <message>
        <source>the operation is not permitted</source>
        <translation>операция не разрешена</translation>
    </message>
    <message>
        <source>the file system is read-only</source>
        <translation>файловая система только для чтения</translation>
    </message>
    <message>
        <source>no such file or folder</source>
        <translation>нет такого файла или папки</translation>
    </message>
    <message>
        <source>a part of the path is not a folder</source>
        <translation>часть пути — не папка</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>the file already exists</source>
        <translation>файл уже есть</translation>
    </message>
    <message>
        <source>the name is too long</source>
        <translation>имя слишком длинное</translation>
    </message>
    <message>
        <source>a read or write error of the disk</source>
        <translation>ошибка чтения или записи диска</translation>
    </message>
    <message>
        <source>too many open files</source>
        <translation>открыто слишком много файлов</translation>
    </message>
    <message>
        <source>not enough memory</source>
        <translation>не хватает памяти</translation>
    </message>
</context>
<context>
    <name>platform::ui::Application</name>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Произошла неизвестная ошибка.</translation>
    </message>
</context>
<context>
    <name>platform::xls::Workbook</name>
    <message>
        <source>Cannot write the workbook: %1.</source>
        <translation>Не удалось записать книгу: %1.</translation>
    </message>
    <message>
        <source>the device accepts no more data</source>
        <translation>устройство больше не принимает данные</translation>
    </message>
    <message>
        <source>The workbook is too large for an Excel 97-2003 file.</source>
        <translation>Книга слишком велика для файла Excel 97-2003.</translation>
    </message>
    <message>
        <source>Cannot put a cell in row %1, column %2: an Excel 97-2003 sheet holds at most %3 rows and %4 columns.</source>
        <translation>Нельзя поместить ячейку в строку %1, столбец %2: лист Excel 97-2003 вмещает не больше %3 строк и %4 столбцов.</translation>
    </message>
    <message>
        <source>The text in row %1, column %2 has %3 characters; an Excel 97-2003 cell holds at most %4.</source>
        <translation>В тексте в строке %1, столбце %2 — %3 знаков; ячейка Excel 97-2003 вмещает не больше %4.</translation>
    </message>
    <message>
        <source>Cannot save the workbook %1: %2.</source>
        <translation>Не удалось сохранить книгу %1: %2.</translation>
    </message>
</context>
<context>
    <name>shell::LayoutFile</name>
    <message>
        <source>Cannot write %1: %2.</source>
        <translation>Не удалось записать %1: %2.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2.</source>
        <translation>Не удалось прочитать %1: %2.</translation>
    </message>
</context>
<context>
    <name>shell::Program</name>
    <message>
        <source>The database file %1 was not found in the folder %2.

Velmora works with the %1 of the folder it is started in and never creates it itself. Start it from the menu or with the command velmora (velmora --edition 0.9 and so on for the earlier editions): it works in your data folder ~/Velmora and offers to create base.mdb there with the starter reference data.

To work in this folder instead, run this line in a terminal, then start Velmora again:

cd %3 &amp;&amp; velmora-newbase</source>
        <translation>Файл базы данных %1 не найден в папке %2.

Velmora работает с файлом %1 той папки, в которой запущена, и никогда не создаёт его сама. Запустите её из меню или командой velmora (velmora --edition 0.9 и так далее для прежних выпусков): она работает в вашей папке данных ~/Velmora и предлагает создать там base.mdb со стартовыми справочниками.

Чтобы работать в этой папке, выполните в терминале эту строку и запустите Velmora снова:

cd %3 &amp;&amp; velmora-newbase</translation>
    </message>
</context>
<context>
    <name>velmora-newbase</name>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>неизвестный параметр «%1»</translation>
    </message>
    <message>
        <source>more than one FILE: &apos;%1&apos;</source>
        <translation>больше одного ФАЙЛА: «%1»</translation>
    </message>
    <message>
        <source>Try &apos;velmora-newbase --help&apos;.</source>
        <translation>Справка: «velmora-newbase --help».</translation>
    </message>
    <message>
        <source>Created %1</source>
        <translation>Создан %1</translation>
    </message>
</context>
</TS>
