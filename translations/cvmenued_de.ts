<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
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
</context>
</TS>
