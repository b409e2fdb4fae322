<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>cv::Accessibility</name>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Takes this bitmap as the button&apos;s image</source>
        <translation>Übernimmt diese Bitmap als Bild der Schaltfläche</translation>
    </message>
    <message>
        <source>red %1, green %2, blue %3</source>
        <translation>Rot %1, Grün %2, Blau %3</translation>
    </message>
    <message>
        <source>Scrolls up and down</source>
        <translation>Blättert nach oben und unten</translation>
    </message>
    <message>
        <source>Scrolls left and right</source>
        <translation>Blättert nach links und rechts</translation>
    </message>
    <message>
        <source>Scrolls %1 up and down</source>
        <translation>Blättert %1 nach oben und unten</translation>
    </message>
    <message>
        <source>Scrolls %1 left and right</source>
        <translation>Blättert %1 nach links und rechts</translation>
    </message>
</context>
<context>
    <name>cv::CdImage</name>
    <message>
        <source>the name has %1 characters; a CD holds at most %2</source>
        <translation>der Name hat %1 Zeichen; eine CD fasst höchstens %2</translation>
    </message>
    <message>
        <source>the name holds a character a CD cannot hold (%1)</source>
        <translation>der Name enthält ein Zeichen, das eine CD nicht fassen kann (%1)</translation>
    </message>
    <message>
        <source>a control character</source>
        <translation>ein Steuerzeichen</translation>
    </message>
    <message>
        <source>differs from %1 only in letter case; a CD holds only one of them</source>
        <translation>unterscheidet sich von %1 nur in Groß- und Kleinschreibung; eine CD fasst nur eine der beiden</translation>
    </message>
    <message>
        <source>cannot be read (%1)</source>
        <translation>kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>the CD root</source>
        <translation>die CD-Wurzel</translation>
    </message>
    <message>
        <source>the folder cannot be read (%1)</source>
        <translation>der Ordner kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>is a named pipe, device or socket; a CD holds only files and folders</source>
        <translation>ist eine benannte Pipe, ein Gerät oder ein Socket; eine CD fasst nur Dateien und Ordner</translation>
    </message>
    <message>
        <source>is a link that leads in a loop</source>
        <translation>ist eine Verknüpfung, die im Kreis führt</translation>
    </message>
    <message>
        <source>is a link that leads nowhere (to %1)</source>
        <translation>ist eine Verknüpfung, die ins Leere führt (nach %1)</translation>
    </message>
    <message>
        <source>is a link that leads out of the CD root (to %1)</source>
        <translation>ist eine Verknüpfung, die aus der CD-Wurzel hinausführt (nach %1)</translation>
    </message>
    <message>
        <source>is a link that leads in a loop (to %1, which holds it)</source>
        <translation>ist eine Verknüpfung, die im Kreis führt (nach %1, das sie enthält)</translation>
    </message>
    <message>
        <source>is a link to a named pipe, device or socket; a CD holds only files and folders</source>
        <translation>ist eine Verknüpfung auf eine benannte Pipe, ein Gerät oder einen Socket; eine CD fasst nur Dateien und Ordner</translation>
    </message>
    <message>
        <source>the volume label is empty; give 1 to %1 letters A-Z, digits and _</source>
        <translation>die Datenträgerbezeichnung ist leer; geben Sie 1 bis %1 Buchstaben A-Z, Ziffern und _ an</translation>
    </message>
    <message>
        <source>the volume label &quot;%1&quot; has %2 characters; a CD label holds at most %3</source>
        <translation>die Datenträgerbezeichnung &quot;%1&quot; hat %2 Zeichen; eine CD-Bezeichnung fasst höchstens %3</translation>
    </message>
    <message>
        <source>the volume label &quot;%1&quot; holds &quot;%2&quot;; a CD label is 1 to %3 letters A-Z, digits and _</source>
        <translation>die Datenträgerbezeichnung &quot;%1&quot; enthält &quot;%2&quot;; eine CD-Bezeichnung besteht aus 1 bis %3 Buchstaben A-Z, Ziffern und _</translation>
    </message>
    <message>
        <source>the program directory %1 does not lie inside the CD root %2</source>
        <translation>das Programmverzeichnis %1 liegt nicht in der CD-Wurzel %2</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a link</source>
        <translation>eine Verknüpfung</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>eine benannte Pipe</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>%1 is %2, not a regular file; a CD image is written only as a new file or over an older one</source>
        <translation>%1 ist %2, keine gewöhnliche Datei; ein CD-Abbild wird nur als neue Datei oder über eine ältere geschrieben</translation>
    </message>
    <message>
        <source>a CD (700 MB)</source>
        <translation>eine CD (700 MB)</translation>
    </message>
    <message>
        <source>a DVD (4.7 GB)</source>
        <translation>eine DVD (4,7 GB)</translation>
    </message>
    <message>
        <source>a double-layer DVD (8.5 GB)</source>
        <translation>eine Double-Layer-DVD (8,5 GB)</translation>
    </message>
    <message>
        <source>too large for a CD, a DVD and a double-layer DVD</source>
        <translation>zu groß für eine CD, eine DVD und eine Double-Layer-DVD</translation>
    </message>
    <message>
        <source>fits %1</source>
        <translation>passt auf %1</translation>
    </message>
    <message>
        <source>too large for a CD; fits %1</source>
        <translation>zu groß für eine CD; passt auf %1</translation>
    </message>
    <message>
        <source>%1 is not a directory</source>
        <translation>%1 ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>no menu player (%1) was found beside the editor, so the CD holds none and will not start its menu by itself</source>
        <translation>neben dem Editor wurde kein Menü-Player (%1) gefunden; die CD enthält daher keinen und startet ihr Menü nicht von selbst</translation>
    </message>
    <message>
        <source>the image writer cannot start: %1</source>
        <translation>das Schreiben des Abbilds kann nicht beginnen: %1</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the image of %1 cannot be made: %2</source>
        <translation>das Abbild von %1 kann nicht erstellt werden: %2</translation>
    </message>
    <message>
        <source>%1: cannot be read (%2)</source>
        <translation>%1: kann nicht gelesen werden (%2)</translation>
    </message>
    <message>
        <source>%1: was changed since the CD root was looked at: it is no file now</source>
        <translation>%1: wurde geändert, seit die CD-Wurzel durchgesehen wurde: es ist jetzt keine Datei</translation>
    </message>
    <message>
        <source>%1: cannot go into the image: %2</source>
        <translation>%1: kann nicht ins Abbild aufgenommen werden: %2</translation>
    </message>
    <message>
        <source>%1: the path is longer than the Joliet names of a CD allow (240 bytes)</source>
        <translation>%1: der Pfad ist länger, als die Joliet-Namen einer CD erlauben (240 Bytes)</translation>
    </message>
    <message>
        <source>the image of %1 cannot be made: the image library ended it after %2 of %3 bytes</source>
        <translation>das Abbild von %1 kann nicht erstellt werden: die Abbild-Bibliothek beendete es nach %2 von %3 Bytes</translation>
    </message>
    <message>
        <source>the image library could not read every file whole: %1</source>
        <translation>die Abbild-Bibliothek konnte nicht jede Datei ganz lesen: %1</translation>
    </message>
    <message>
        <source>%1: could not be read while the image was written (%2)</source>
        <translation>%1: konnte nicht gelesen werden, während das Abbild geschrieben wurde (%2)</translation>
    </message>
    <message>
        <source>%1: was removed while the image was written</source>
        <translation>%1: wurde entfernt, während das Abbild geschrieben wurde</translation>
    </message>
    <message>
        <source>%1: changed its size while the image was written (%2 bytes, now %3)</source>
        <translation>%1: hat seine Größe geändert, während das Abbild geschrieben wurde (%2 Bytes, jetzt %3)</translation>
    </message>
    <message>
        <source>%1: was changed while the image was written</source>
        <translation>%1: wurde geändert, während das Abbild geschrieben wurde</translation>
    </message>
</context>
<context>
    <name>cv::CheckMenus</name>
    <message>
        <source>Check &amp;Menus</source>
        <translation>&amp;Menüs prüfen</translation>
    </message>
    <message>
        <source>Looks through every menu of the program directory for missing files, broken links and parts that lie off the background.</source>
        <translation>Sucht in jedem Menü des Programmverzeichnisses nach fehlenden Dateien, kaputten Verknüpfungen und Teilen außerhalb des Hintergrunds.</translation>
    </message>
    <message>
        <source>Check Menus</source>
        <translation>Menüs prüfen</translation>
    </message>
    <message>
        <source>Findings</source>
        <translation>Befunde</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menü</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>Double-click a finding to open its menu.</source>
        <translation>Doppelklick auf einen Befund öffnet sein Menü.</translation>
    </message>
    <message>
        <source>Check &amp;Again</source>
        <translation>&amp;Erneut prüfen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Make CD &amp;Image...</source>
        <translation>CD-&amp;Abbild erstellen...</translation>
    </message>
    <message>
        <source>Writes the ISO image of a CD that holds the program directory. Possible once the check finds no error.</source>
        <translation>Schreibt das ISO-Abbild einer CD, die das Programmverzeichnis enthält. Möglich, sobald die Prüfung keinen Fehler findet.</translation>
    </message>
    <message>
        <source>Make &amp;Web Menu...</source>
        <translation>&amp;Web-Menü erstellen...</translation>
    </message>
    <message>
        <source>Writes the menus as web pages that any browser shows, into a new folder. Possible once the check finds no error.</source>
        <translation>Schreibt die Menüs als Webseiten, die jeder Browser zeigt, in einen neuen Ordner. Möglich, sobald die Prüfung keinen Fehler findet.</translation>
    </message>
    <message>
        <source>No problems found in the menus of %1.</source>
        <translation>Keine Probleme in den Menüs von %1 gefunden.</translation>
    </message>
    <message>
        <source>%1 %2 and %3 %4 in the menus of %5.</source>
        <translation>%1 %2 und %3 %4 in den Menüs von %5.</translation>
    </message>
    <message>
        <source>Do you wish to save changes to current menu?</source>
        <translation>Möchten Sie die Änderungen am aktuellen Menü speichern?</translation>
    </message>
    <message>
        <source>No image was written. These files cannot go on a CD:</source>
        <translation>Es wurde kein Abbild geschrieben. Diese Dateien können nicht auf eine CD:</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>Make CD Image</source>
        <translation>CD-Abbild erstellen</translation>
    </message>
    <message>
        <source>The menus have errors (listed in this window), so the CD would not work. Correct them first.</source>
        <translation>Die Menüs haben Fehler (in diesem Fenster aufgeführt), so würde die CD nicht funktionieren. Beheben Sie sie zuerst.</translation>
    </message>
    <message>
        <source>CD Image of %1</source>
        <translation>CD-Abbild von %1</translation>
    </message>
    <message>
        <source>CD images (*.iso)</source>
        <translation>CD-Abbilder (*.iso)</translation>
    </message>
    <message>
        <source>No image was written: %1.</source>
        <translation>Es wurde kein Abbild geschrieben: %1.</translation>
    </message>
    <message>
        <source>Volume label of the CD (at most %1 letters A-Z, digits and _):</source>
        <translation>Datenträgerbezeichnung der CD (höchstens %1 Zeichen A-Z, Ziffern und _):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a volume label: use 1 to %2 letters A-Z, digits and _.</source>
        <translation>&quot;%1&quot; kann keine Datenträgerbezeichnung sein: verwenden Sie 1 bis %2 Zeichen A-Z, Ziffern und _.</translation>
    </message>
    <message>
        <source>no folder for the signed player: %1</source>
        <translation>kein Ordner für den signierten Player: %1</translation>
    </message>
    <message>
        <source>Writing %1 ...</source>
        <translation>%1 wird geschrieben ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The image will be %1 (%2 bytes): %3.<byte value="xd"/>Write it anyway?</source>
        <translation>Das Abbild wird %1 (%2 Bytes) groß: %3.<byte value="xd"/>Trotzdem schreiben?</translation>
    </message>
    <message>
        <source><byte value="xd"/><byte value="xd"/>The image library said:<byte value="xd"/></source>
        <translation><byte value="xd"/><byte value="xd"/>Die Abbild-Bibliothek meldete:<byte value="xd"/></translation>
    </message>
    <message>
        <source>Cancelled: no image was written.</source>
        <translation>Abgebrochen: es wurde kein Abbild geschrieben.</translation>
    </message>
    <message>
        <source>No image was written: %1</source>
        <translation>Es wurde kein Abbild geschrieben: %1</translation>
    </message>
    <message>
        <source>The CD image %1 was written: %2 (%3 bytes), volume label %4.<byte value="xd"/>%5.</source>
        <translation>Das CD-Abbild %1 wurde geschrieben: %2 (%3 Bytes), Datenträgerbezeichnung %4.<byte value="xd"/>%5.</translation>
    </message>
    <message>
        <source><byte value="xd"/>The CD carries the menu player as %1</source>
        <translation><byte value="xd"/>Die CD enthält den Menü-Player als %1</translation>
    </message>
    <message>
        <source><byte value="xd"/>The CD carries the program directory&apos;s own %1</source>
        <translation><byte value="xd"/>Die CD enthält die eigene %1 des Programmverzeichnisses</translation>
    </message>
    <message>
        <source>, started by the autorun.inf written at its root.</source>
        <translation>, gestartet von der in ihre Wurzel geschriebenen autorun.inf.</translation>
    </message>
    <message>
        <source><byte value="xd"/>The menu player is signed by %1.</source>
        <translation><byte value="xd"/>Der Menü-Player ist von %1 signiert.</translation>
    </message>
    <message>
        <source>Make Web Menu</source>
        <translation>Web-Menü erstellen</translation>
    </message>
    <message>
        <source>The menus have errors (listed in this window), so the web menu would not work. Correct them first.</source>
        <translation>Die Menüs haben Fehler (in diesem Fenster aufgeführt), so würde das Web-Menü nicht funktionieren. Beheben Sie sie zuerst.</translation>
    </message>
    <message>
        <source>New folder for the web menu of %1</source>
        <translation>Neuer Ordner für das Web-Menü von %1</translation>
    </message>
    <message>
        <source>Folders (*)</source>
        <translation>Ordner (*)</translation>
    </message>
    <message>
        <source>No web menu was written: %1.</source>
        <translation>Es wurde kein Web-Menü geschrieben: %1.</translation>
    </message>
    <message>
        <source>The web menu was written to %1: %2 files. Open %3 in a browser; put the files beside the menu player on the CD to link its documents.</source>
        <translation>Das Web-Menü wurde nach %1 geschrieben: %2 Dateien. Öffnen Sie %3 in einem Browser; legen Sie die Dateien neben den Menü-Player auf der CD, um seine Dokumente zu verknüpfen.</translation>
    </message>
    <message>
        <source>error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message>
        <source>Selected finding</source>
        <translation>Ausgewählter Befund</translation>
    </message>
</context>
<context>
    <name>cv::CommandLine</name>
    <message>
        <source>Designs the graphic start-up menu of a CD: a background, up to twenty image
buttons, a text area and a minimise/exit area, saved as a menu definition file.</source>
        <translation>Gestaltet das grafische Startmenü einer CD: ein Hintergrund, bis zu zwanzig
Bildknöpfe, ein Textbereich und ein Minimieren-/Beenden-Bereich, gespeichert
als Menüdefinitionsdatei.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Use DIR as the program directory.</source>
        <translation>DIR als Programmverzeichnis verwenden.</translation>
    </message>
    <message>
        <source>Make DIR (made when missing) a new menu folder with a starter menu: a background, a few buttons, an exit button and the manual; then open it. Nothing in DIR is replaced.</source>
        <translation>DIR (falls nötig angelegt) zu einem neuen Menüordner mit einem Startmenü machen: ein Hintergrund, einige Knöpfe, ein Beenden-Knopf und das Handbuch; dann öffnen. In DIR wird nichts ersetzt.</translation>
    </message>
    <message>
        <source>Print the menu NAME of the program directory as JSON and exit.</source>
        <translation>Das Menü NAME des Programmverzeichnisses als JSON ausgeben und beenden.</translation>
    </message>
    <message>
        <source>Check every menu of the program directory, print one finding a line and exit (1 when there is an error).</source>
        <translation>Jedes Menü des Programmverzeichnisses prüfen, je Zeile einen Befund ausgeben und beenden (1 bei einem Fehler).</translation>
    </message>
    <message>
        <source>With --check, --play, --publish and --export-web: the CD&apos;s root directory, where commands beginning with \ are looked for (default: the program directory).</source>
        <translation>Mit --check, --play, --publish und --export-web: das Wurzelverzeichnis der CD, in dem mit \ beginnende Befehle gesucht werden (Vorgabe: das Programmverzeichnis).</translation>
    </message>
    <message>
        <source>Play the menu given as the argument (default CorvMn.ini) as the player will show it, without the editor&apos;s windows; nothing is run or changed.</source>
        <translation>Das als Argument angegebene Menü (Vorgabe CorvMn.ini) so abspielen, wie der Player es zeigen wird, ohne die Fenster des Editors; nichts wird ausgeführt oder geändert.</translation>
    </message>
    <message>
        <source>With --play: play the menu as on a screen of WIDTHxHEIGHT pixels (for example 1024x768), placed where the player puts it there.</source>
        <translation>Mit --play: das Menü wie auf einem Bildschirm von BREITExHÖHE Pixeln abspielen (zum Beispiel 1024x768), dort platziert, wo der Player es hinsetzt.</translation>
    </message>
    <message>
        <source>Open the menu FILE, with its own directory as the program directory.</source>
        <translation>Die Menüdatei FILE öffnen, mit ihrem eigenen Verzeichnis als Programmverzeichnis.</translation>
    </message>
    <message>
        <source>Draw the menu NAME of the program directory as it is laid out into the PNG file given as the argument, and exit.</source>
        <translation>Das Menü NAME des Programmverzeichnisses, wie es angeordnet ist, in die als Argument angegebene PNG-Datei zeichnen und beenden.</translation>
    </message>
    <message>
        <source>Check the menus as --check does; with no error, write the ISO 9660 image (Joliet and Rock Ridge names) of the CD root to FILE and exit.</source>
        <translation>Die Menüs wie --check prüfen; ohne Fehler das ISO-9660-Abbild (Joliet- und Rock-Ridge-Namen) der CD-Wurzel nach FILE schreiben und beenden.</translation>
    </message>
    <message>
        <source>Check the menus as --check does; with no error, write the menus as web pages (index.html for the start menu, a page for each sub-menu, the bitmaps as PNG) into DIR, which must be absent or empty, and exit.</source>
        <translation>Die Menüs wie --check prüfen; ohne Fehler die Menüs als Webseiten (index.html für das Startmenü, eine Seite je Untermenü, die Bitmaps als PNG) in DIR schreiben, das fehlen oder leer sein muss, und beenden.</translation>
    </message>
    <message>
        <source>With --publish: the volume label (A-Z, 0-9 and _, at most 16; default: the caption of CorvMn.ini made into a label).</source>
        <translation>Mit --publish: die Datenträgerbezeichnung (A-Z, 0-9 und _, höchstens 16; Vorgabe: der Titel von CorvMn.ini als Bezeichnung).</translation>
    </message>
    <message>
        <source>With --publish: the CD also holds the menus as web pages (as --export-web writes them) beside the player, and an index.html at its root when it has none.</source>
        <translation>Mit --publish: die CD enthält neben dem Player auch die Menüs als Webseiten (wie --export-web sie schreibt) und eine index.html in ihrer Wurzel, wenn sie keine hat.</translation>
    </message>
    <message>
        <source>With --publish: sign the menu player on the CD with Authenticode, with the PKCS#12 certificate FILE (.pfx); its password comes from --sign-password-file or the environment variable CVMENUED_SIGN_PASSWORD, never from the command line.</source>
        <translation>Mit --publish: den Menü-Player auf der CD mit Authenticode signieren, mit dem PKCS#12-Zertifikat FILE (.pfx); sein Passwort kommt aus --sign-password-file oder der Umgebungsvariablen CVMENUED_SIGN_PASSWORD, nie von der Befehlszeile.</translation>
    </message>
    <message>
        <source>With --sign: the file that holds the certificate&apos;s password.</source>
        <translation>Mit --sign: die Datei, die das Passwort des Zertifikats enthält.</translation>
    </message>
    <message>
        <source>Write each picture file given as an argument into the program directory as a 24-bit BMP named after it, print the names written and exit.</source>
        <translation>Jede als Argument angegebene Bilddatei als 24-Bit-BMP gleichen Namens in das Programmverzeichnis schreiben, die geschriebenen Namen ausgeben und beenden.</translation>
    </message>
    <message>
        <source>With --import: the colour transparent pixels are flattened onto (default #FFFFFF, white).</source>
        <translation>Mit --import: die Farbe, auf die durchsichtige Pixel gelegt werden (Vorgabe #FFFFFF, Weiß).</translation>
    </message>
    <message>
        <source>With --import: replace a bitmap of the same name.</source>
        <translation>Mit --import: eine Bitmap gleichen Namens ersetzen.</translation>
    </message>
    <message>
        <source>Menu file to open; only its bare name is used.</source>
        <translation>Zu öffnende Menüdatei; nur ihr bloßer Name wird verwendet.</translation>
    </message>
    <message>
        <source>Usage: cvmenued [--dir DIR] [menu]
  or:  cvmenued --open FILE
  or:  cvmenued --new DIR
  or:  cvmenued --dump NAME [--dir DIR]
  or:  cvmenued --render NAME OUT.png [--dir DIR]
  or:  cvmenued --check [--dir DIR] [--cd-root DIR]
  or:  cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL] [--web]
                [--sign CERT.pfx [--sign-password-file FILE]]
  or:  cvmenued --export-web OUT [--dir DIR] [--cd-root ROOT]
  or:  cvmenued --import FILE... [--dir DIR] [--matte #RRGGBB] [--force]
  or:  cvmenued --play [NAME] [--dir DIR] [--cd-root DIR] [--screen WxH]
  or:  cvmenued --help | --version

%1

Without a mode the editor opens its windows on the menus of the program
directory (without --dir: the program&apos;s own directory, or the current
directory for an installed program) and opens the menu given, or CorvMn.ini.
An installed editor started where there are no menus asks for a menu file
to open, or makes a new menu folder (&quot;New menu folder...&quot;).

%2
Exit status:
  0    success: the editor was closed, the command did its work, or --check
       found no error.
  1    the command failed: --check, --publish or --export-web found an error
       in a menu, --export-web could not write the pages,
       --dump found no such menu, --play found none it can show, --render,
       --import or --new could not write a file, --publish could not write
       the image.
  2    a wrong command line, a file given that is refused (not a menu, a pipe,
       a device), a folder --new refuses (it holds a menu or a file the
       starter menu would replace), a program directory or CD root that does
       not exist, an --export-web OUT that is not absent or an empty directory,
       or a start with windows without a display.
  130  --publish was interrupted (Ctrl+C, SIGTERM); no image is left behind.
</source>
        <translation>Aufruf: cvmenued [--dir DIR] [menu]
  oder: cvmenued --open FILE
  oder: cvmenued --new DIR
  oder: cvmenued --dump NAME [--dir DIR]
  oder: cvmenued --render NAME OUT.png [--dir DIR]
  oder: cvmenued --check [--dir DIR] [--cd-root DIR]
  oder: cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL] [--web]
                [--sign CERT.pfx [--sign-password-file FILE]]
  oder: cvmenued --export-web OUT [--dir DIR] [--cd-root ROOT]
  oder: cvmenued --import FILE... [--dir DIR] [--matte #RRGGBB] [--force]
  oder: cvmenued --play [NAME] [--dir DIR] [--cd-root DIR] [--screen WxH]
  oder: cvmenued --help | --version

%1

Ohne Modus öffnet der Editor seine Fenster auf den Menüs des Programm-
verzeichnisses (ohne --dir: das eigene Verzeichnis des Programms, bei einem
installierten Programm das aktuelle Verzeichnis) und öffnet das angegebene
Menü oder CorvMn.ini. Ein installierter Editor, der dort gestartet wird, wo
es keine Menüs gibt, fragt nach einer zu öffnenden Menüdatei oder legt einen
neuen Menüordner an (&quot;New menu folder...&quot;).

%2
Rückgabewert:
  0    Erfolg: der Editor wurde geschlossen, der Befehl hat seine Arbeit getan,
       oder --check hat keinen Fehler gefunden.
  1    der Befehl ist gescheitert: --check, --publish oder --export-web hat
       einen Fehler in einem Menü gefunden, --export-web konnte die Seiten nicht
       schreiben, --dump fand kein solches Menü, --play keines, das es zeigen
       kann, --render, --import oder --new konnte eine Datei nicht schreiben,
       --publish konnte das Abbild nicht schreiben.
  2    eine falsche Befehlszeile, eine abgelehnte Datei (kein Menü, eine Pipe,
       ein Gerät), ein Ordner, den --new ablehnt (er enthält ein Menü oder eine
       Datei, die das Startmenü ersetzen würde), ein Programmverzeichnis oder
       eine CD-Wurzel, die es nicht gibt, ein OUT von --export-web, das weder
       fehlt noch ein leeres Verzeichnis ist, oder ein Start mit Fenstern ohne
       Anzeige.
  130  --publish wurde unterbrochen (Strg+C, SIGTERM); kein Abbild bleibt zurück.
</translation>
    </message>
    <message>
        <source>the CD root %1 is not a directory</source>
        <translation>die CD-Wurzel %1 ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>the program directory %1 is not a directory</source>
        <translation>das Programmverzeichnis %1 ist kein Verzeichnis</translation>
    </message>
    <message>
        <source>no display: set DISPLAY, or run under Xvfb</source>
        <translation>keine Anzeige: setzen Sie DISPLAY oder starten Sie unter Xvfb</translation>
    </message>
    <message>
        <source>--matte takes a colour as #RRGGBB, not &quot;%1&quot;</source>
        <translation>--matte nimmt eine Farbe als #RRGGBB, nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>usage: cvmenued --import FILE... [--dir DIR] [--matte #RRGGBB] [--force]</source>
        <translation>Aufruf: cvmenued --import FILE... [--dir DIR] [--matte #RRGGBB] [--force]</translation>
    </message>
    <message>
        <source>%1: the names of the bitmaps written cannot be brought to the disk</source>
        <translation>%1: die Namen der geschriebenen Bitmaps können nicht auf den Datenträger gebracht werden</translation>
    </message>
    <message>
        <source>%1: the names of the bitmaps written cannot be brought to the disk: %2</source>
        <translation>%1: die Namen der geschriebenen Bitmaps können nicht auf den Datenträger gebracht werden: %2</translation>
    </message>
    <message>
        <source>Try &apos;cvmenued --help&apos; for the options.</source>
        <translation>Die Optionen zeigt &apos;cvmenued --help&apos;.</translation>
    </message>
    <message>
        <source>--new cannot be used with --dir or --open</source>
        <translation>--new kann nicht mit --dir oder --open verwendet werden</translation>
    </message>
    <message>
        <source>--open and --dir cannot be used together</source>
        <translation>--open und --dir können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>--sign and --sign-password-file go with --publish OUT.iso</source>
        <translation>--sign und --sign-password-file gehören zu --publish OUT.iso</translation>
    </message>
    <message>
        <source>--web goes with --publish OUT.iso</source>
        <translation>--web gehört zu --publish OUT.iso</translation>
    </message>
    <message>
        <source>usage: cvmenued --render NAME OUT.png [--dir DIR]</source>
        <translation>Aufruf: cvmenued --render NAME OUT.png [--dir DIR]</translation>
    </message>
    <message>
        <source>the screen (%1 x %2 pixels) is too low for the editor: it needs 590 pixels or more</source>
        <translation>der Bildschirm (%1 x %2 Pixel) ist zu niedrig für den Editor: er braucht 590 Pixel oder mehr</translation>
    </message>
    <message>
        <source>--open needs the menu file to open</source>
        <translation>--open braucht die zu öffnende Menüdatei</translation>
    </message>
    <message>
        <source>the screen &quot;%1&quot; is not a size such as 1024x768</source>
        <translation>der Bildschirm &quot;%1&quot; ist keine Größe wie 1024x768</translation>
    </message>
    <message>
        <source>writing the image: %1 % (%2 of %3 bytes)</source>
        <translation>Abbild wird geschrieben: %1 % (%2 von %3 Bytes)</translation>
    </message>
    <message>
        <source>usage: cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL] [--web]
                [--sign CERT.pfx [--sign-password-file FILE]]</source>
        <translation>Aufruf: cvmenued --publish OUT.iso [--dir DIR] [--cd-root ROOT] [--volume LABEL] [--web]
                [--sign CERT.pfx [--sign-password-file FILE]]</translation>
    </message>
    <message>
        <source>--sign-password-file goes with --sign CERT.pfx</source>
        <translation>--sign-password-file gehört zu --sign CERT.pfx</translation>
    </message>
    <message>
        <source>--sign needs the certificate&apos;s password: give --sign-password-file FILE, or set %1 (never on the command line)</source>
        <translation>--sign braucht das Passwort des Zertifikats: geben Sie --sign-password-file FILE an oder setzen Sie %1 (nie auf der Befehlszeile)</translation>
    </message>
    <message>
        <source>the menus have errors; no image is written</source>
        <translation>die Menüs haben Fehler; es wird kein Abbild geschrieben</translation>
    </message>
    <message>
        <source>no image is written</source>
        <translation>es wird kein Abbild geschrieben</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>no folder for the signed player: %1</source>
        <translation>kein Ordner für den signierten Player: %1</translation>
    </message>
    <message>
        <source>warning: the image will be %1 bytes, %2</source>
        <translation>Warnung: das Abbild wird %1 Bytes groß, %2</translation>
    </message>
    <message>
        <source>the image library says: %1</source>
        <translation>die Abbild-Bibliothek meldet: %1</translation>
    </message>
    <message>
        <source>interrupted; no image is written</source>
        <translation>unterbrochen; es wird kein Abbild geschrieben</translation>
    </message>
    <message>
        <source>the CD start-up file %1 is placed at the root of the image</source>
        <translation>die CD-Startdatei %1 liegt in der Wurzel des Abbilds</translation>
    </message>
    <message>
        <source>the menu player %1 is placed at %2</source>
        <translation>der Menü-Player %1 liegt unter %2</translation>
    </message>
    <message>
        <source>a CD start-up file autorun.inf at the root starts %1</source>
        <translation>eine CD-Startdatei autorun.inf in der Wurzel startet %1</translation>
    </message>
    <message>
        <source>the menu player %1 on the CD is signed by %2</source>
        <translation>der Menü-Player %1 auf der CD ist signiert von %2</translation>
    </message>
    <message>
        <source>%1: %2 bytes, volume %3, %4</source>
        <translation>%1: %2 Bytes, Datenträger %3, %4</translation>
    </message>
    <message>
        <source>%1: could not be written</source>
        <translation>%1: konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>usage: cvmenued --export-web OUT [--dir DIR] [--cd-root ROOT]</source>
        <translation>Aufruf: cvmenued --export-web OUT [--dir DIR] [--cd-root ROOT]</translation>
    </message>
    <message>
        <source>the menus have errors; no web pages are written</source>
        <translation>die Menüs haben Fehler; es werden keine Webseiten geschrieben</translation>
    </message>
    <message>
        <source>%1; no web pages are written</source>
        <translation>%1; es werden keine Webseiten geschrieben</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n files, the start menu in %2</source>
        <translation>
            <numerusform>%1: %n Datei, das Startmenü in %2</numerusform>
            <numerusform>%1: %n Dateien, das Startmenü in %2</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>cv::Desktop</name>
    <message>
        <source>&quot;%1&quot; %2; it is not replaced.</source>
        <translation>&quot;%1&quot; %2; die Datei wird nicht ersetzt.</translation>
    </message>
    <message>
        <source>You have no permission to write in the program directory, where a save makes the new file before it replaces the old one.</source>
        <translation>Sie dürfen im Programmverzeichnis nicht schreiben; dort legt das Speichern die neue Datei an, bevor es die alte ersetzt.</translation>
    </message>
</context>
<context>
    <name>cv::Editor</name>
    <message>
        <source>The menu file %1 could not be read.</source>
        <translation>Die Menüdatei %1 konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>%1 is larger than 64 MiB: only its first 64 MiB were read, and what follows is not in the editor.</source>
        <translation>%1 ist größer als 64 MiB: nur die ersten 64 MiB wurden gelesen, der Rest ist nicht im Editor.</translation>
    </message>
    <message>
        <source>Unable to write, please check filename entered and try again<byte value="xd"/>A menu file&apos;s name is a plain file name in the program directory, without &quot;/&quot;, &quot;\&quot; or &quot;:&quot;.</source>
        <translation>Schreiben nicht möglich, bitte prüfen Sie den eingegebenen Dateinamen und versuchen Sie es erneut<byte value="xd"/>Der Name einer Menüdatei ist ein bloßer Dateiname im Programmverzeichnis, ohne &quot;/&quot;, &quot;\&quot; oder &quot;:&quot;.</translation>
    </message>
    <message>
        <source>The menu was not saved: the menu file holds only Western European (Windows-1252) text, and one line for each value other than the texts.<byte value="xd"/></source>
        <translation>Das Menü wurde nicht gespeichert: die Menüdatei enthält nur westeuropäischen Text (Windows-1252) und für jeden Wert außer den Texten eine Zeile.<byte value="xd"/></translation>
    </message>
    <message>
        <source>%1 was read only in part. Saving replaces the whole file. Save anyway?</source>
        <translation>%1 wurde nur zum Teil gelesen. Speichern ersetzt die ganze Datei. Trotzdem speichern?</translation>
    </message>
    <message>
        <source>The menu file %1 was changed by another program since it was read. Overwrite it?</source>
        <translation>Die Menüdatei %1 wurde seit dem Lesen von einem anderen Programm geändert. Überschreiben?</translation>
    </message>
    <message>
        <source>%1 is not a menu file. Replace it?</source>
        <translation>%1 ist keine Menüdatei. Ersetzen?</translation>
    </message>
    <message>
        <source>Unable to write, please check filename entered and try again</source>
        <translation>Schreiben nicht möglich, bitte prüfen Sie den eingegebenen Dateinamen und versuchen Sie es erneut</translation>
    </message>
    <message>
        <source>Menu Saved</source>
        <translation>Menü gespeichert</translation>
    </message>
    <message>
        <source>Enter the name you wish to save this menu to below.<byte value="xd"/><byte value="xd"/>Filename must conform to a corv*.ini mask for menus and submenus, viewer installation menus should be named [ext].INI where [ext] is the filename extension of the target file type.</source>
        <translation>Geben Sie unten den Namen ein, unter dem dieses Menü gespeichert werden soll.<byte value="xd"/><byte value="xd"/>Der Dateiname muss für Menüs und Untermenüs der Maske corv*.ini entsprechen; Menüs zur Installation eines Betrachters heißen [ext].INI, wobei [ext] die Dateiendung des Zieldateityps ist.</translation>
    </message>
    <message>
        <source>Save Menu AS...</source>
        <translation>Menü speichern unter...</translation>
    </message>
    <message>
        <source>Help File is missing, please visit our site to get the latest version.</source>
        <translation>Die Hilfedatei fehlt, bitte besuchen Sie unsere Seite, um die neueste Version zu erhalten.</translation>
    </message>
    <message>
        <source>The help file could not be opened: no program to show it was found.<byte value="xd"/><byte value="xd"/>It is here, to be opened by hand:<byte value="xd"/>%1</source>
        <translation>Die Hilfedatei konnte nicht geöffnet werden: es wurde kein Programm gefunden, das sie anzeigt.<byte value="xd"/><byte value="xd"/>Sie liegt hier und kann von Hand geöffnet werden:<byte value="xd"/>%1</translation>
    </message>
    <message>
        <source>Are you sure you want to exit without saving your changes?</source>
        <translation>Möchten Sie wirklich beenden, ohne Ihre Änderungen zu speichern?</translation>
    </message>
    <message>
        <source>INI File not found.</source>
        <translation>INI-Datei nicht gefunden.</translation>
    </message>
</context>
<context>
    <name>cv::ElementAccessible</name>
    <message>
        <source>Its left half minimises the menu, its right half closes it</source>
        <translation>Die linke Hälfte minimiert das Menü, die rechte schließt es</translation>
    </message>
</context>
<context>
    <name>cv::Form1</name>
    <message>
        <source>%1 is not a file on this computer, so it cannot be used as a picture.</source>
        <translation>%1 ist keine Datei auf diesem Computer und kann daher nicht als Bild verwendet werden.</translation>
    </message>
    <message>
        <source>%1 is already in the program directory.<byte value="xd"/>Do you wish to replace it with %2?</source>
        <translation>%1 ist bereits im Programmverzeichnis.<byte value="xd"/>Möchten Sie es durch %2 ersetzen?</translation>
    </message>
    <message>
        <source>Drop Picture</source>
        <translation>Bild ablegen</translation>
    </message>
    <message>
        <source>While this area will not be visible in your final menu, if the User clicks on the left half of this area the menu will minimise, and if s/he clicks the right half the menu will exit. If you use this feature you should design your background image (or minimize/maximize images) accordingly.</source>
        <translation>Dieser Bereich ist im fertigen Menü nicht sichtbar: klickt der Benutzer auf seine linke Hälfte, wird das Menü minimiert, klickt er auf die rechte Hälfte, wird das Menü beendet. Wenn Sie das nutzen, gestalten Sie Ihr Hintergrundbild (oder die Bilder zum Minimieren/Maximieren) entsprechend.</translation>
    </message>
    <message>
        <source>Button %1</source>
        <translation>Knopf %1</translation>
    </message>
    <message>
        <source>Text area</source>
        <translation>Textbereich</translation>
    </message>
    <message>
        <source>Minimise/exit area</source>
        <translation>Minimieren-/Beenden-Bereich</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
</context>
<context>
    <name>cv::Form2</name>
    <message>
        <source>Buttons that have no link associated with them function as exit buttons in the program. If they are clicked in Corvela Graphic the menu will exit. You would typically have one button (with &quot;Exit&quot; on the image) with no link to function as an exit button.</source>
        <translation>Knöpfe ohne Verknüpfung sind im Programm Beenden-Knöpfe. Werden sie in Corvela Graphic angeklickt, wird das Menü beendet. Üblicherweise hat man einen Knopf (mit &quot;Exit&quot; auf dem Bild) ohne Verknüpfung als Beenden-Knopf.</translation>
    </message>
    <message>
        <source>You set the button properties (image/s, command and more) by right-clicking (and not dragging) on the individual buttons.</source>
        <translation>Die Eigenschaften eines Knopfes (Bild/er, Befehl und mehr) stellen Sie mit einem Rechtsklick (ohne Ziehen) auf den einzelnen Knopf ein.</translation>
    </message>
    <message>
        <source>You can drag the buttons on the form directly (by left-clicking and dragging), or for pixel by pixel movement use the orange area here. If you lose any of the elements (buttons, text or minimise/ exit control) then you can click on the center of the orange area to be prompted to reset their positions.</source>
        <translation>Sie können die Knöpfe direkt auf dem Formular ziehen (mit gedrückter linker Maustaste) oder sie mit dem orangen Bereich hier Pixel für Pixel verschieben. Geht ein Element verloren (Knöpfe, Text oder Minimieren-/Beenden-Bereich), klicken Sie in die Mitte des orangen Bereichs, um seine Position zurückzusetzen.</translation>
    </message>
    <message>
        <source>The &quot;Bitmap to be Used&quot; field is for the background bitmap. You have to place all button and background bitmaps, as well as menus, in the same directoy as Corvela Graphic, therefore these fields cannot have path information in them. The size of the program screen is the size of your background image.</source>
        <translation>Das Feld &quot;Bitmap to be Used&quot; ist für die Hintergrund-Bitmap. Alle Knopf- und Hintergrund-Bitmaps sowie die Menüs müssen im selben Verzeichnis wie Corvela Graphic liegen, daher dürfen diese Felder keine Pfadangaben enthalten. Das Programmfenster ist so groß wie Ihr Hintergrundbild.</translation>
    </message>
    <message>
        <source>For the finished CD to start by itself, the CD start-up file that the installation places in this program&apos;s directory has to be moved to the root directory of the CD. Left in the program&apos;s directory it does nothing.</source>
        <translation>Damit die fertige CD von selbst startet, muss die CD-Startdatei, die die Installation in das Verzeichnis dieses Programms legt, in das Wurzelverzeichnis der CD verschoben werden. Im Programmverzeichnis bewirkt sie nichts.</translation>
    </message>
    <message>
        <source>Click on &quot;More Info&quot; to bring this up again at any time.</source>
        <translation>Mit &quot;Mehr Info&quot; können Sie dies jederzeit wieder aufrufen.</translation>
    </message>
    <message>
        <source>Do Not Animate Buttons</source>
        <translation>Knöpfe nicht animieren</translation>
    </message>
    <message>
        <source>Glide In from Top, Top Down</source>
        <translation>Von oben hereingleiten, abwärts</translation>
    </message>
    <message>
        <source>Glide In from Right, Top Down</source>
        <translation>Von rechts hereingleiten, abwärts</translation>
    </message>
    <message>
        <source>Glide In from Bottom, Top Down</source>
        <translation>Von unten hereingleiten, abwärts</translation>
    </message>
    <message>
        <source>Glide In from Left, Top Down</source>
        <translation>Von links hereingleiten, abwärts</translation>
    </message>
    <message>
        <source>Fly In from Corner, Top Down</source>
        <translation>Aus der Ecke einfliegen, abwärts</translation>
    </message>
    <message>
        <source>Spill Out, Top Down</source>
        <translation>Herausquellen, abwärts</translation>
    </message>
    <message>
        <source>Glide In &amp; Spill Out, Top Down</source>
        <translation>Gleiten &amp; quellen, abwärts</translation>
    </message>
    <message>
        <source>Glide In from Top, Bottom Up</source>
        <translation>Von oben hereingleiten, aufwärts</translation>
    </message>
    <message>
        <source>Glide In from Right, Bottom Up</source>
        <translation>Von rechts hereingleiten, aufwärts</translation>
    </message>
    <message>
        <source>Glide In from Bottom, Bottom Up</source>
        <translation>Von unten hereingleiten, aufwärts</translation>
    </message>
    <message>
        <source>Glide In from Left, Bottom Up</source>
        <translation>Von links hereingleiten, aufwärts</translation>
    </message>
    <message>
        <source>Fly In from Corner, Bottom Up</source>
        <translation>Aus der Ecke einfliegen, aufwärts</translation>
    </message>
    <message>
        <source>Spill Out, Bottom Up</source>
        <translation>Herausquellen, aufwärts</translation>
    </message>
    <message>
        <source>Glide In &amp; Spill Out, Bottom Up</source>
        <translation>Gleiten &amp; quellen, aufwärts</translation>
    </message>
    <message>
        <source>Do Not Animate Images</source>
        <translation>Bilder nicht animieren</translation>
    </message>
    <message>
        <source>Random Frames</source>
        <translation>Zufällige Einzelbilder</translation>
    </message>
    <message>
        <source>Scroll Up Once</source>
        <translation>Einmal hochrollen</translation>
    </message>
    <message>
        <source>Scroll Up Continuously</source>
        <translation>Ständig hochrollen</translation>
    </message>
    <message>
        <source>Cycle Up and Down Once</source>
        <translation>Einmal auf und ab</translation>
    </message>
    <message>
        <source>Cycle Up and Down Cont.</source>
        <translation>Ständig auf und ab</translation>
    </message>
    <message>
        <source>Menu Editor - Corvela Graphic</source>
        <translation>Menü-Editor - Corvela Graphic</translation>
    </message>
    <message>
        <source>Menu File</source>
        <translation>Menüdatei</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>You cannot enter path information into this box<byte value="xd"/>So just don&apos;t you try...<byte value="xd"/><byte value="xd"/>You have to save the INI file to the<byte value="xd"/>directory where this program is, Sorry.</source>
        <translation>In dieses Feld können Sie keine Pfadangaben eingeben,<byte value="xd"/>also versuchen Sie es gar nicht erst...<byte value="xd"/><byte value="xd"/>Die INI-Datei muss im Verzeichnis<byte value="xd"/>dieses Programms gespeichert werden, leider.</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Sichern &amp;als...</translation>
    </message>
    <message>
        <source>Menu Caption (Shown in TaskBar)</source>
        <translation>Menütitel (in der Taskleiste)</translation>
    </message>
    <message>
        <source>Animate Caption</source>
        <translation>Titel animieren</translation>
    </message>
    <message>
        <source>Background Image</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>More Info</source>
        <translation>Mehr Info</translation>
    </message>
    <message>
        <source>Shows the information panel</source>
        <translation>Zeigt den Informationsbereich</translation>
    </message>
    <message>
        <source>You cannot enter path information into this box<byte value="xd"/><byte value="xd"/>The image must be in the same directory as Corvela Graphic</source>
        <translation>In dieses Feld können Sie keine Pfadangaben eingeben.<byte value="xd"/><byte value="xd"/>Das Bild muss im selben Verzeichnis wie Corvela Graphic liegen.</translation>
    </message>
    <message>
        <source>No of Buttons</source>
        <translation>Anzahl Knöpfe</translation>
    </message>
    <message>
        <source>Number of buttons</source>
        <translation>Anzahl der Knöpfe</translation>
    </message>
    <message>
        <source>Gap between Buttons</source>
        <translation>Knopfabstand</translation>
    </message>
    <message>
        <source>Gap between buttons in pixels</source>
        <translation>Abstand zwischen den Knöpfen in Pixeln</translation>
    </message>
    <message>
        <source>Button Orientation &amp;&amp; Animation</source>
        <translation>Anordnung &amp;&amp; Animation</translation>
    </message>
    <message>
        <source>Vertical</source>
        <translation>Senkrecht</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Waagerecht</translation>
    </message>
    <message>
        <source>Button entry animation</source>
        <translation>Animation beim Erscheinen der Knöpfe</translation>
    </message>
    <message>
        <source>Button Image Animation</source>
        <translation>Animation der Knopfbilder</translation>
    </message>
    <message>
        <source>Rate (fps)</source>
        <translation>Rate (fps)</translation>
    </message>
    <message>
        <source>Pick Text Color</source>
        <translation>Textfarbe wählen</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Knöpfe</translation>
    </message>
    <message>
        <source>Where?</source>
        <translation>Wo?</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Thanks, I&apos;m done reading this...</source>
        <translation>Danke, ich habe es gelesen...</translation>
    </message>
    <message>
        <source>View &amp;Help</source>
        <translation>&amp;Hilfe anzeigen</translation>
    </message>
    <message>
        <source>Ver: %1.%2</source>
        <translation>Ver.: %1.%2</translation>
    </message>
    <message>
        <source>Rev: %1</source>
        <translation>Rev.: %1</translation>
    </message>
    <message>
        <source>Do you wish to save the changes to the current menu to the default menu?</source>
        <translation>Möchten Sie die Änderungen am aktuellen Menü im Standardmenü speichern?</translation>
    </message>
    <message>
        <source>Do you wish to save changes to current menu?</source>
        <translation>Möchten Sie die Änderungen am aktuellen Menü speichern?</translation>
    </message>
    <message>
        <source>The entry in this box must be numeric</source>
        <translation>Der Eintrag in diesem Feld muss eine Zahl sein</translation>
    </message>
    <message>
        <source>Would you like to send your buttons to home (0, 0)?</source>
        <translation>Möchten Sie Ihre Knöpfe an den Ursprung (0, 0) setzen?</translation>
    </message>
    <message>
        <source>Retrieve Buttons</source>
        <translation>Knöpfe zurückholen</translation>
    </message>
    <message>
        <source>Would you like to reset your Text Box?</source>
        <translation>Möchten Sie Ihr Textfeld zurücksetzen?</translation>
    </message>
    <message>
        <source>Find TextBox</source>
        <translation>Textfeld finden</translation>
    </message>
    <message>
        <source>Would you like to send your Minimise/ Exit Control Area to home (0, 0)?</source>
        <translation>Möchten Sie Ihren Minimieren-/Beenden-Bereich an den Ursprung (0, 0) setzen?</translation>
    </message>
    <message>
        <source>Retrieve Window Control Area</source>
        <translation>Fenstersteuerbereich zurückholen</translation>
    </message>
    <message>
        <source>The Buttons appeared to be placed off the form,<byte value="xd"/>and so have been readjusted to appear on the menu</source>
        <translation>Die Knöpfe lagen anscheinend außerhalb des Formulars<byte value="xd"/>und wurden so verschoben, dass sie im Menü erscheinen</translation>
    </message>
    <message>
        <source>Button Anchor: %1, %2</source>
        <translation>Knopfanker: %1, %2</translation>
    </message>
</context>
<context>
    <name>cv::Form3</name>
    <message>
        <source>Button Properties</source>
        <translation>Knopfeigenschaften</translation>
    </message>
    <message>
        <source>Name of Image for this button (e.g. btn001u.bmp)</source>
        <translation>Name des Bildes für diesen Knopf (z. B. btn001u.bmp)</translation>
    </message>
    <message>
        <source>&amp;Browse</source>
        <translation>&amp;Durchsuchen</translation>
    </message>
    <message>
        <source>Enter the Command or link for this button.</source>
        <translation>Befehl oder Link für diesen Knopf:</translation>
    </message>
    <message>
        <source>&amp;Quick Help</source>
        <translation>&amp;Schnellhilfe</translation>
    </message>
    <message>
        <source>Commandline Argument (programs only)</source>
        <translation>Befehlszeilenargument (nur Programme)</translation>
    </message>
    <message>
        <source>Quick Info</source>
        <translation>Kurzinfo</translation>
    </message>
    <message>
        <source>Enter any Descriptive Text for this button</source>
        <translation>Beschreibender Text für diesen Knopf</translation>
    </message>
    <message>
        <source>Exit Corvela when this button is clicked.</source>
        <translation>Corvela beenden, wenn dieser Knopf geklickt wird.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Refresh List</source>
        <translation>Liste a&amp;ktualisieren</translation>
    </message>
    <message>
        <source>Stretch to Fit</source>
        <translation>Einpassen</translation>
    </message>
    <message>
        <source>Available Images</source>
        <translation>Verfügbare Bilder</translation>
    </message>
    <message>
        <source>Open Document or Program...</source>
        <translation>Dokument oder Programm öffnen...</translation>
    </message>
    <message>
        <source>Locate below the program or file you wish to open. Once you have located the file, then click &quot;OK&quot;.</source>
        <translation>Suchen Sie unten das Programm oder die Datei, die geöffnet werden soll. Haben Sie die Datei gefunden, klicken Sie auf &quot;OK&quot;.</translation>
    </message>
    <message>
        <source>Typical use DOES NOT require any use of Commandline Arguments.</source>
        <translation>Üblicherweise werden KEINE Befehlszeilenargumente benötigt.</translation>
    </message>
    <message>
        <source>Use %CD% to indicate the CD drive, such that G:\dir\doc.ext would be %CD%:\dir\doc.ext</source>
        <translation>%CD% steht für das CD-Laufwerk, so wird G:\dir\doc.ext zu %CD%:\dir\doc.ext</translation>
    </message>
    <message>
        <source> Please note the retention of the colon sign (:) in the argument above.</source>
        <translation> Beachten Sie, dass der Doppelpunkt (:) im Argument oben erhalten bleibt.</translation>
    </message>
    <message>
        <source>See Help for full instructions (Press F1 after you click OK below)</source>
        <translation>Die vollständige Anleitung steht in der Hilfe (F1 drücken, nachdem Sie unten auf OK geklickt haben)</translation>
    </message>
    <message>
        <source>Browse for the image</source>
        <translation>Bild suchen</translation>
    </message>
    <message>
        <source>Brow&amp;se</source>
        <translation>D&amp;urchsuchen</translation>
    </message>
    <message>
        <source>Browse for the command&apos;s document or program</source>
        <translation>Dokument oder Programm für den Befehl suchen</translation>
    </message>
    <message>
        <source>H&amp;ide</source>
        <translation>Aus&amp;blenden</translation>
    </message>
</context>
<context>
    <name>cv::Form4</name>
    <message>
        <source>Quick Command Card</source>
        <translation>Befehlsübersicht</translation>
    </message>
    <message>
        <source>Just enter the command for the action you want Corvela to carry out when the User clicks this button. The syntax for each of the available commands is summarised below.</source>
        <translation>Geben Sie den Befehl ein, den Corvela ausführen soll, wenn dieser Knopf geklickt wird. Die Schreibweise der Befehle steht unten.</translation>
    </message>
    <message>
        <source>DO NOT enter the quotation marks.</source>
        <translation>Die Anführungszeichen NICHT eingeben.</translation>
    </message>
    <message>
        <source>Please note that sub-menus must have no path information entered, only the filename.</source>
        <translation>Beachten Sie, dass Untermenüs ohne Pfadangabe eingegeben werden, nur mit dem Dateinamen.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>cv::Form6</name>
    <message>
        <source>Text Area Properties</source>
        <translation>Textbereich-Eigenschaften</translation>
    </message>
    <message>
        <source>Default Text</source>
        <translation>Standardtext</translation>
    </message>
    <message>
        <source>Text Color</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Type the %1 value</source>
        <translation>Den %1-Wert eingeben</translation>
    </message>
    <message>
        <source>Current Color</source>
        <translation>Aktuelle Farbe</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Sample</source>
        <translation>Beispiel</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Please enter the %1 color value (an integer value between 0 and 255).</source>
        <translation>Bitte geben Sie den %1-Farbwert ein (eine ganze Zahl zwischen 0 und 255).</translation>
    </message>
    <message>
        <source>Set Color Value</source>
        <translation>Farbwert setzen</translation>
    </message>
    <message>
        <source>Entry must be a number between 0 and 255.</source>
        <translation>Die Eingabe muss eine Zahl zwischen 0 und 255 sein.</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
</context>
<context>
    <name>cv::Form7</name>
    <message>
        <source>, so there is no picture to pick the text color from.</source>
        <translation>, daher gibt es kein Bild, aus dem die Textfarbe gewählt werden kann.</translation>
    </message>
    <message>
        <source>Color Picker</source>
        <translation>Farbauswahl</translation>
    </message>
    <message>
        <source>Background picture</source>
        <translation>Hintergrundbild</translation>
    </message>
    <message>
        <source>The arrow keys move the cross-hair; Return takes the color under it</source>
        <translation>Die Pfeiltasten bewegen das Fadenkreuz; die Eingabetaste übernimmt die Farbe darunter</translation>
    </message>
    <message>
        <source>Just click the area of the picture you would like to set as the text color.</source>
        <translation>Klicken Sie einfach auf die Stelle des Bildes, deren Farbe die Textfarbe werden soll.</translation>
    </message>
    <message>
        <source>No background bitmap is set</source>
        <translation>Es ist keine Hintergrund-Bitmap gesetzt</translation>
    </message>
    <message>
        <source>The background bitmap &quot;%1&quot; was not found</source>
        <translation>Die Hintergrund-Bitmap &quot;%1&quot; wurde nicht gefunden</translation>
    </message>
    <message>
        <source>The background bitmap &quot;%1&quot; could not be read</source>
        <translation>Die Hintergrund-Bitmap &quot;%1&quot; konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>Color under the cross-hair</source>
        <translation>Farbe unter dem Fadenkreuz</translation>
    </message>
</context>
<context>
    <name>cv::GetFile</name>
    <message>
        <source>File Location...</source>
        <translation>Dateiort...</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Folders</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Device unavailable.</source>
        <translation>Gerät nicht verfügbar.</translation>
    </message>
    <message>
        <source>Device didn&apos;t respond!</source>
        <translation>Das Gerät hat nicht geantwortet!</translation>
    </message>
</context>
<context>
    <name>cv::History</name>
    <message>
        <source>Change</source>
        <translation>Änderung</translation>
    </message>
</context>
<context>
    <name>cv::ImageSlot</name>
    <message>
        <source>file not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>not a readable bitmap</source>
        <translation>keine lesbare Bitmap</translation>
    </message>
</context>
<context>
    <name>cv::IsofsLib</name>
    <message>
        <source>the CD image library %1 cannot be loaded (%2); install the package libisofs6</source>
        <translation>die CD-Abbild-Bibliothek %1 kann nicht geladen werden (%2); installieren Sie das Paket libisofs6</translation>
    </message>
    <message>
        <source>not found</source>
        <translation>nicht gefunden</translation>
    </message>
    <message>
        <source>the CD image library %1 lacks %2; install the package libisofs6</source>
        <translation>der CD-Abbild-Bibliothek %1 fehlt %2; installieren Sie das Paket libisofs6</translation>
    </message>
    <message>
        <source>the CD image library %1 is older than version %2.%3.%4, which this program needs</source>
        <translation>die CD-Abbild-Bibliothek %1 ist älter als Version %2.%3.%4, die dieses Programm braucht</translation>
    </message>
</context>
<context>
    <name>cv::NewMenu</name>
    <message>
        <source>%1 is not a folder.</source>
        <translation>%1 ist kein Ordner.</translation>
    </message>
    <message>
        <source>%1 already holds %2: a new menu folder is made only where its files are not there yet.</source>
        <translation>%1 enthält bereits %2: ein neuer Menüordner wird nur angelegt, wo seine Dateien noch nicht liegen.</translation>
    </message>
    <message>
        <source>%1 already holds menus: open one of them instead.</source>
        <translation>%1 enthält bereits Menüs: öffnen Sie stattdessen eines davon.</translation>
    </message>
    <message>
        <source>The manual %1 cannot be read: it %2.</source>
        <translation>Das Handbuch %1 kann nicht gelesen werden (%2).</translation>
    </message>
    <message>
        <source>The manual&apos;s picture %1 cannot be read.</source>
        <translation>Das Bild %1 des Handbuchs kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The folder %1 cannot be made.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>%1 cannot be written. %2</source>
        <translation>%1 kann nicht geschrieben werden. %2</translation>
    </message>
</context>
<context>
    <name>cv::NudgeCell</name>
    <message>
        <source>Brings back the buttons, the text area or the minimise/exit area</source>
        <translation>Holt die Knöpfe, den Textbereich oder den Minimieren-/Beenden-Bereich zurück</translation>
    </message>
    <message>
        <source>Moves the buttons one pixel at a time while held</source>
        <translation>Verschiebt die Knöpfe pixelweise, solange gedrückt</translation>
    </message>
    <message>
        <source>Up left</source>
        <translation>Links oben</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Up right</source>
        <translation>Rechts oben</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Recover lost elements</source>
        <translation>Verlorene Elemente zurückholen</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down left</source>
        <translation>Links unten</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Down right</source>
        <translation>Rechts unten</translation>
    </message>
</context>
<context>
    <name>cv::OpenMenu</name>
    <message>
        <source>%1 is not a menu file: its first line does not begin with &quot;%2&quot;.</source>
        <translation>%1 ist keine Menüdatei: ihre erste Zeile beginnt nicht mit &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>%1 is not a menu file: it %2.</source>
        <translation>%1 ist keine Menüdatei (%2).</translation>
    </message>
</context>
<context>
    <name>cv::PictureImport</name>
    <message>
        <source>does not exist</source>
        <translation>existiert nicht</translation>
    </message>
    <message>
        <source>too short for a TGA picture</source>
        <translation>zu kurz für ein TGA-Bild</translation>
    </message>
    <message>
        <source>not a TGA picture this reader knows</source>
        <translation>kein TGA-Bild, das dieses Programm lesen kann</translation>
    </message>
    <message>
        <source>the picture ends early</source>
        <translation>das Bild endet vorzeitig</translation>
    </message>
    <message>
        <source>too little memory</source>
        <translation>zu wenig Arbeitsspeicher</translation>
    </message>
    <message>
        <source>%1 is not a picture that can be read (%2)</source>
        <translation>%1 ist kein lesbares Bild (%2)</translation>
    </message>
    <message>
        <source>%1 is damaged: only part of the picture can be read (%2)</source>
        <translation>%1 ist beschädigt: nur ein Teil des Bildes kann gelesen werden (%2)</translation>
    </message>
    <message>
        <source>%1 is already in the program directory and is not a plain file; it is not replaced</source>
        <translation>%1 ist schon im Programmverzeichnis und keine gewöhnliche Datei; es wird nicht ersetzt</translation>
    </message>
    <message>
        <source>%1 is already in the program directory; not replaced</source>
        <translation>%1 ist schon im Programmverzeichnis; nicht ersetzt</translation>
    </message>
    <message>
        <source>%1 cannot be converted: %2</source>
        <translation>%1 kann nicht umgewandelt werden: %2</translation>
    </message>
    <message>
        <source>%1 cannot be written%2</source>
        <translation>%1 kann nicht geschrieben werden%2</translation>
    </message>
    <message>
        <source>%1 is animated: only its first frame was taken</source>
        <translation>%1 ist animiert: nur das erste Bild wurde übernommen</translation>
    </message>
</context>
<context>
    <name>cv::PlayWindow</name>
    <message>
        <source>This menu animates its caption or its button images; a test run keeps both still.</source>
        <translation>Dieses Menü animiert seinen Titel oder seine Knopfbilder; ein Testlauf lässt beide still stehen.</translation>
    </message>
    <message>
        <source>The menu was changed in the editor: it is shown as it is now.</source>
        <translation>Das Menü wurde im Editor geändert: es wird so gezeigt, wie es jetzt ist.</translation>
    </message>
    <message>
        <source>Test run on a %1 x %2 screen: %3</source>
        <translation>Testlauf auf einem Bildschirm von %1 x %2: %3</translation>
    </message>
    <message>
        <source>The background (%1 x %2) is larger than the %3 x %4 screen: there the menu is shown scaled down to %5 % to fit.</source>
        <translation>Der Hintergrund (%1 x %2) ist größer als der Bildschirm von %3 x %4: dort wird das Menü auf %5 % verkleinert gezeigt, damit es passt.</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Button %1</source>
        <translation>Knopf %1</translation>
    </message>
    <message numerus="yes">
        <source>The player would now close the menu (the button&apos;s exit flag): a click or a key ends this run, or it ends by itself in %n seconds.</source>
        <translation>
            <numerusform>Der Player würde das Menü jetzt schließen (das Beenden-Kennzeichen des Knopfs): ein Klick oder eine Taste beendet diesen Lauf, sonst endet er von selbst in %n Sekunde.</numerusform>
            <numerusform>Der Player würde das Menü jetzt schließen (das Beenden-Kennzeichen des Knopfs): ein Klick oder eine Taste beendet diesen Lauf, sonst endet er von selbst in %n Sekunden.</numerusform>
        </translation>
    </message>
    <message>
        <source>; opened with the desktop&apos;s default application</source>
        <translation>; mit der Standardanwendung des Desktops geöffnet</translation>
    </message>
    <message>
        <source>; nothing there to open</source>
        <translation>; dort ist nichts zu öffnen</translation>
    </message>
    <message>
        <source>; a program: a test run never starts programs</source>
        <translation>; ein Programm: ein Testlauf startet nie Programme</translation>
    </message>
    <message>
        <source>; a directory: only documents are opened</source>
        <translation>; ein Verzeichnis: nur Dokumente werden geöffnet</translation>
    </message>
    <message>
        <source>The player cannot start it: it says so and the menu stays open.</source>
        <translation>Der Player kann es nicht starten: er sagt es, und das Menü bleibt offen.</translation>
    </message>
    <message>
        <source>The menu was changed in the editor, and the player would not show it now: %1</source>
        <translation>Das Menü wurde im Editor geändert, und der Player würde es jetzt nicht zeigen: %1</translation>
    </message>
</context>
<context>
    <name>cv::PlayerSign</name>
    <message>
        <source>no reason given</source>
        <translation>kein Grund angegeben</translation>
    </message>
    <message>
        <source>is not there</source>
        <translation>ist nicht vorhanden</translation>
    </message>
    <message>
        <source>is not a file</source>
        <translation>ist keine Datei</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the password file %1 %2</source>
        <translation>die Passwortdatei %1 %2</translation>
    </message>
    <message>
        <source>the password file %1 is larger than a password</source>
        <translation>die Passwortdatei %1 ist größer als ein Passwort</translation>
    </message>
    <message>
        <source>the certificate %1 %2</source>
        <translation>das Zertifikat %1 %2</translation>
    </message>
    <message>
        <source>%1 is not installed, which signs the player; install the package %1</source>
        <translation>%1, das den Player signiert, ist nicht installiert; installieren Sie das Paket %1</translation>
    </message>
    <message>
        <source>openssl did not run, which reads the certificate</source>
        <translation>openssl, das das Zertifikat liest, lief nicht</translation>
    </message>
    <message>
        <source>the certificate %1 does not open with this password</source>
        <translation>das Zertifikat %1 lässt sich mit diesem Passwort nicht öffnen</translation>
    </message>
    <message>
        <source>the certificate %1 is no PKCS#12 file (.pfx) that can be read</source>
        <translation>das Zertifikat %1 ist keine lesbare PKCS#12-Datei (.pfx)</translation>
    </message>
    <message>
        <source>the certificate %1 holds no certificate with its private key</source>
        <translation>das Zertifikat %1 enthält kein Zertifikat mit seinem privaten Schlüssel</translation>
    </message>
    <message>
        <source>the certificate %1 cannot be read: its dates are not shown (%2)</source>
        <translation>das Zertifikat %1 kann nicht gelesen werden: seine Gültigkeitsdaten werden nicht angezeigt (%2)</translation>
    </message>
    <message>
        <source>the certificate %1 expired on %2; a player signed with it is not trusted</source>
        <translation>das Zertifikat %1 ist am %2 abgelaufen; einem damit signierten Player wird nicht vertraut</translation>
    </message>
    <message>
        <source>the certificate %1 is valid only from %2</source>
        <translation>das Zertifikat %1 ist erst ab %2 gültig</translation>
    </message>
    <message>
        <source>the menu player %1 cannot be signed: %2</source>
        <translation>der Menü-Player %1 kann nicht signiert werden: %2</translation>
    </message>
    <message>
        <source>osslsigncode did not run</source>
        <translation>osslsigncode lief nicht</translation>
    </message>
    <message>
        <source>the CD carries no menu player to sign</source>
        <translation>die CD enthält keinen Menü-Player, der signiert werden könnte</translation>
    </message>
    <message>
        <source>the certificate</source>
        <translation>dem Zertifikat</translation>
    </message>
    <message>
        <source>the menu player %1 is not among the files of the CD</source>
        <translation>der Menü-Player %1 ist nicht unter den Dateien der CD</translation>
    </message>
</context>
<context>
    <name>cv::QtDesktop</name>
    <message>
        <source>Sign the menu player on the CD with Authenticode, so that Windows names its publisher? Leave the certificate empty for a player that is not signed.</source>
        <translation>Den Menü-Player auf der CD mit Authenticode signieren, damit Windows seinen Herausgeber nennt? Lassen Sie das Zertifikat leer für einen Player ohne Signatur.</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>&amp;Certificate (.pfx):</source>
        <translation>&amp;Zertifikat (.pfx):</translation>
    </message>
    <message>
        <source>&amp;Password:</source>
        <translation>&amp;Passwort:</translation>
    </message>
    <message>
        <source>Certificate</source>
        <translation>Zertifikat</translation>
    </message>
    <message>
        <source>PKCS#12 certificates (*.pfx *.p12)</source>
        <translation>PKCS#12-Zertifikate (*.pfx *.p12)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
</context>
<context>
    <name>cv::Recovery</name>
    <message>
        <source>Unsaved changes to %1 from %2 were recovered. Restore them?</source>
        <translation>Nicht gespeicherte Änderungen an %1 vom %2 wurden gerettet. Wiederherstellen?</translation>
    </message>
</context>
<context>
    <name>cv::StartChooser</name>
    <message>
        <source>Open Menu - %1</source>
        <translation>Menü öffnen - %1</translation>
    </message>
    <message>
        <source>Menu files (*.ini *.INI *.Ini);;All files (*)</source>
        <translation>Menüdateien (*.ini *.INI *.Ini);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>New menu folder...</source>
        <translation>Neuer Menüordner...</translation>
    </message>
    <message>
        <source>Make a new folder with a starter menu to begin from</source>
        <translation>Einen neuen Ordner mit einem Startmenü zum Beginnen anlegen</translation>
    </message>
    <message>
        <source>New Menu Folder - %1</source>
        <translation>Neuer Menüordner - %1</translation>
    </message>
    <message>
        <source>Folder name:</source>
        <translation>Ordnername:</translation>
    </message>
    <message>
        <source>&amp;Make</source>
        <translation>&amp;Anlegen</translation>
    </message>
</context>
<context>
    <name>cv::Startup</name>
    <message>
        <source>The menu editor is already open on the program directory %1.</source>
        <translation>Der Menü-Editor ist bereits auf dem Programmverzeichnis %1 geöffnet.</translation>
    </message>
    <message>
        <source> Its windows were brought to the front.</source>
        <translation> Seine Fenster wurden nach vorn geholt.</translation>
    </message>
    <message>
        <source> Please use its windows.</source>
        <translation> Bitte verwenden Sie seine Fenster.</translation>
    </message>
    <message>
        <source>Your screen resolution is too low to run the Menu Editor.<byte value="xd"/>It requires an 800 x 600 pixel screen or better.<byte value="xd"/><byte value="xd"/>Please adjust your display and retry.</source>
        <translation>Ihre Bildschirmauflösung ist zu gering für den Menü-Editor.<byte value="xd"/>Er braucht einen Bildschirm mit 800 x 600 Pixeln oder mehr.<byte value="xd"/><byte value="xd"/>Bitte passen Sie Ihre Anzeige an und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Could not locate default menu.</source>
        <translation>Das Standardmenü wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>Before begining, please read the Information screen fully, it<byte value="xd"/>will allow you to make full use of Corvela Graphic in a<byte value="xd"/>minimum amount time. Scroll down to read the text fully.<byte value="xd"/><byte value="xd"/>Remember you can click &quot;More Info&quot; (the blue text) to bring<byte value="xd"/>the Information Screen up again</source>
        <translation>Bitte lesen Sie vor dem Beginn die Informationen ganz, so können<byte value="xd"/>Sie Corvela Graphic in kürzester Zeit voll nutzen. Rollen Sie<byte value="xd"/>nach unten, um den ganzen Text zu lesen.<byte value="xd"/><byte value="xd"/>Mit &quot;Mehr Info&quot; (dem blauen Text) können Sie die Informationen<byte value="xd"/>jederzeit wieder aufrufen</translation>
    </message>
    <message>
        <source>Please Note</source>
        <translation>Bitte beachten</translation>
    </message>
</context>
<context>
    <name>cv::TestRun</name>
    <message>
        <source>&amp;Test Run</source>
        <translation>&amp;Probelauf</translation>
    </message>
    <message>
        <source>Plays the menu as the player will show it, unsaved changes included (F5), %1.</source>
        <translation>Spielt das Menü so ab, wie der Player es zeigen wird, mit nicht gespeicherten Änderungen (F5), %1.</translation>
    </message>
    <message>
        <source>on this screen</source>
        <translation>auf diesem Bildschirm</translation>
    </message>
    <message>
        <source>as on a %1 x %2 screen</source>
        <translation>wie auf einem Bildschirm von %1 x %2</translation>
    </message>
    <message>
        <source>The screen the test run plays on</source>
        <translation>Der Bildschirm, auf dem der Probelauf spielt</translation>
    </message>
    <message>
        <source>Test run screen</source>
        <translation>Bildschirm des Probelaufs</translation>
    </message>
    <message>
        <source>Test Run on This Screen</source>
        <translation>Probelauf auf diesem Bildschirm</translation>
    </message>
    <message>
        <source>Test Run on %1 x %2</source>
        <translation>Probelauf auf %1 x %2</translation>
    </message>
    <message>
        <source>The player would not show this menu, so neither does the test run:
%1</source>
        <translation>Der Player würde dieses Menü nicht zeigen, also zeigt es auch der Probelauf nicht:
%1</translation>
    </message>
</context>
<context>
    <name>cv::WholeFile</name>
    <message>
        <source>The disk is full.</source>
        <translation>Der Datenträger ist voll.</translation>
    </message>
    <message>
        <source>The disk quota is used up.</source>
        <translation>Das Speicherkontingent ist aufgebraucht.</translation>
    </message>
    <message>
        <source>The file is larger than this program may write.</source>
        <translation>Die Datei ist größer, als dieses Programm schreiben darf.</translation>
    </message>
    <message>
        <source>You have no permission to write this file.</source>
        <translation>Sie haben keine Berechtigung, diese Datei zu schreiben.</translation>
    </message>
    <message>
        <source>The disk is read-only.</source>
        <translation>Der Datenträger ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>The disk reported an input/output error.</source>
        <translation>Der Datenträger meldete einen Ein-/Ausgabefehler.</translation>
    </message>
    <message>
        <source>The name is too long.</source>
        <translation>Der Name ist zu lang.</translation>
    </message>
    <message>
        <source>A directory has that name.</source>
        <translation>Ein Verzeichnis trägt diesen Namen.</translation>
    </message>
    <message>
        <source>The program directory is not there.</source>
        <translation>Das Programmverzeichnis ist nicht vorhanden.</translation>
    </message>
</context>
</TS>
