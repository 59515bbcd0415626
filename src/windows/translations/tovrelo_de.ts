<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>EmptyListHints</name>
    <message>
        <source>No MAME is registered yet</source>
        <translation>Noch ist kein MAME eingetragen</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>menu path, keys</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>To show your games, register your MAME: choose %1, then Add... and pick its executable.</source>
        <translation>Damit Ihre Spiele erscheinen, tragen Sie Ihr MAME ein: Wählen Sie %1, dann Neu... und wählen Sie sein Programm aus.</translation>
    </message>
    <message>
        <source>MAME is installed here:
%1
Press Enter to register it now.</source>
        <translation>MAME ist hier installiert:
%1
Drücken Sie die Eingabetaste, um es jetzt einzutragen.</translation>
    </message>
    <message>
        <source>Register this MAME</source>
        <translation>Dieses MAME eintragen</translation>
    </message>
    <message>
        <source>No games found</source>
        <translation>Keine Spiele gefunden</translation>
    </message>
    <message>
        <source>The mame.ini of the registered MAME names no ROM folder. Add a rompath line to it, then press %1.</source>
        <translation>Die mame.ini des eingetragenen MAME nennt keinen ROM-Ordner. Fügen Sie ihr eine rompath-Zeile hinzu und drücken Sie dann %1.</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <comment>folder</comment>
        <translation>%1 (fehlt)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <comment>folders</comment>
        <translation>
            <numerusform>und %n weiterer</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Tovrelo looked for ROM sets in the folders that the rompath of mame.ini names:</source>
        <translation>Tovrelo hat in den Ordnern, die rompath in der mame.ini nennt, nach ROM-Sätzen gesucht:</translation>
    </message>
    <message>
        <source>Put your ROM sets there, named as MAME names its machines (such as pacman.zip), then press %1.</source>
        <translation>Legen Sie Ihre ROM-Sätze dort ab, benannt wie MAME seine Maschinen nennt (etwa pacman.zip), und drücken Sie dann %1.</translation>
    </message>
</context>
<context>
    <name>GameListAccessible</name>
    <message>
        <source>Game</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Spiele</translation>
    </message>
</context>
<context>
    <name>tovrelo::CStatusBarEx</name>
    <message>
        <source>Ready.</source>
        <translation>Bereit.</translation>
    </message>
</context>
<context>
    <name>tovrelo::FormInfo</name>
    <message>
        <source>Description: </source>
        <translation>Beschreibung: </translation>
    </message>
    <message>
        <source>Year: </source>
        <translation>Jahr: </translation>
    </message>
    <message>
        <source>Manufacturer: </source>
        <translation>Hersteller: </translation>
    </message>
    <message>
        <source>Buttons count: </source>
        <translation>Anzahl der Tasten: </translation>
    </message>
    <message>
        <source>Emulator: </source>
        <translation>Emulator: </translation>
    </message>
    <message>
        <source>Driver: </source>
        <translation>Treiber: </translation>
    </message>
    <message>
        <source>Saved states count: </source>
        <translation>Gespeicherte Spielstände: </translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>Zustand: </translation>
    </message>
    <message>
        <source>working</source>
        <translation>funktioniert</translation>
    </message>
    <message>
        <source>imperfect</source>
        <translation>unvollständig</translation>
    </message>
    <message>
        <source>preliminary</source>
        <translation>vorläufig</translation>
    </message>
    <message>
        <source>Kind: </source>
        <translation>Art: </translation>
    </message>
    <message>
        <source>BIOS</source>
        <translation>BIOS</translation>
    </message>
    <message>
        <source>device</source>
        <translation>Gerät</translation>
    </message>
</context>
<context>
    <name>tovrelo::FormSettings</name>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Full Path</source>
        <translation>Vollständiger Pfad</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>MAME applications:</source>
        <translation>MAME-Programme:</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Neu...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Add MAME program file path:</source>
        <translation>Pfad eines MAME-Programms hinzufügen:</translation>
    </message>
    <message>
        <source>MAME Applications (mame);;All files (*)</source>
        <translation>MAME-Programme (mame);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>MAME Applications (mame.exe)</source>
        <translation>MAME-Programme (mame.exe)</translation>
    </message>
</context>
<context>
    <name>tovrelo::FormTovrelo</name>
    <message>
        <source>&amp;Session</source>
        <translation>&amp;Sitzung</translation>
    </message>
    <message>
        <source>&amp;End</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Show &amp;System Drivers</source>
        <translation>&amp;Systemtreiber anzeigen</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>S&amp;piel</translation>
    </message>
    <message>
        <source>&amp;Run	Enter</source>
        <translation>&amp;Starten	Enter</translation>
    </message>
    <message>
        <source>Run with</source>
        <translation>Starten mit</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Informationen</translation>
    </message>
    <message>
        <source>&amp;System Driver Flag</source>
        <translation>S&amp;ystemtreiber-Markierung</translation>
    </message>
    <message>
        <source>&amp;Set	Insert</source>
        <translation>&amp;Setzen	Einfg</translation>
    </message>
    <message>
        <source>&amp;Clear	Delete</source>
        <translation>&amp;Entfernen	Entf</translation>
    </message>
    <message>
        <source>S&amp;ettings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Release Notes</source>
        <translation>&amp;Versionshinweise</translation>
    </message>
    <message>
        <source>&amp;Home Page</source>
        <translation>&amp;Homepage</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>General Information</source>
        <translation>Allgemeine Informationen</translation>
    </message>
    <message>
        <source>Run &amp;with</source>
        <translation>Starten &amp;mit</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>%1 drivers available, %2 displayed.</source>
        <translation>Verfügbare Treiber: %1, angezeigt: %2.</translation>
    </message>
    <message>
        <source>%1 games available, %2 displayed.</source>
        <translation>Verfügbare Spiele: %1, angezeigt: %2.</translation>
    </message>
</context>
<context>
    <name>tovrelo::MachineFactsUpdates</name>
    <message>
        <source>Reading MAME&apos;s machines: %1%</source>
        <translation>Maschinenliste von MAME wird gelesen: %1 %</translation>
    </message>
</context>
</TS>
