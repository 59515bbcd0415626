<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>EmptyListHints</name>
    <message>
        <source>No MAME is registered yet</source>
        <translation>Aucun MAME n’est encore enregistré</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>menu path, keys</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>To show your games, register your MAME: choose %1, then Add... and pick its executable.</source>
        <translation>Pour afficher vos jeux, enregistrez votre MAME&#xa0;: choisissez %1, puis Ajouter... et sélectionnez son programme.</translation>
    </message>
    <message>
        <source>MAME is installed here:
%1
Press Enter to register it now.</source>
        <translation>MAME est installé ici&#xa0;:
%1
Appuyez sur Entrée pour l’enregistrer maintenant.</translation>
    </message>
    <message>
        <source>Register this MAME</source>
        <translation>Enregistrer ce MAME</translation>
    </message>
    <message>
        <source>No games found</source>
        <translation>Aucun jeu trouvé</translation>
    </message>
    <message>
        <source>The mame.ini of the registered MAME names no ROM folder. Add a rompath line to it, then press %1.</source>
        <translation>Le fichier mame.ini du MAME enregistré ne nomme aucun dossier de ROM. Ajoutez-y une ligne rompath, puis appuyez sur %1.</translation>
    </message>
    <message>
        <source>%1 (missing)</source>
        <comment>folder</comment>
        <translation>%1 (absent)</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <comment>folders</comment>
        <translation>
            <numerusform>et %n autre</numerusform>
            <numerusform>et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Tovrelo looked for ROM sets in the folders that the rompath of mame.ini names:</source>
        <translation>Tovrelo a cherché des jeux de ROM dans les dossiers que nomme le rompath de mame.ini&#xa0;:</translation>
    </message>
    <message>
        <source>Put your ROM sets there, named as MAME names its machines (such as pacman.zip), then press %1.</source>
        <translation>Placez-y vos jeux de ROM, nommés comme MAME nomme ses machines (par exemple pacman.zip), puis appuyez sur %1.</translation>
    </message>
</context>
<context>
    <name>GameListAccessible</name>
    <message>
        <source>Game</source>
        <translation>Jeu</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Games</source>
        <translation>Jeux</translation>
    </message>
</context>
<context>
    <name>tovrelo::CStatusBarEx</name>
    <message>
        <source>Ready.</source>
        <translation>Prêt.</translation>
    </message>
</context>
<context>
    <name>tovrelo::FormInfo</name>
    <message>
        <source>Description: </source>
        <translation>Description&#xa0;: </translation>
    </message>
    <message>
        <source>Year: </source>
        <translation>Année&#xa0;: </translation>
    </message>
    <message>
        <source>Manufacturer: </source>
        <translation>Fabricant&#xa0;: </translation>
    </message>
    <message>
        <source>Buttons count: </source>
        <translation>Nombre de boutons&#xa0;: </translation>
    </message>
    <message>
        <source>Emulator: </source>
        <translation>Émulateur&#xa0;: </translation>
    </message>
    <message>
        <source>Driver: </source>
        <translation>Pilote&#xa0;: </translation>
    </message>
    <message>
        <source>Saved states count: </source>
        <translation>États sauvegardés&#xa0;: </translation>
    </message>
    <message>
        <source>Status: </source>
        <translation>État&#xa0;: </translation>
    </message>
    <message>
        <source>working</source>
        <translation>fonctionne</translation>
    </message>
    <message>
        <source>imperfect</source>
        <translation>imparfait</translation>
    </message>
    <message>
        <source>preliminary</source>
        <translation>préliminaire</translation>
    </message>
    <message>
        <source>Kind: </source>
        <translation>Nature&#xa0;: </translation>
    </message>
    <message>
        <source>BIOS</source>
        <translation>BIOS</translation>
    </message>
    <message>
        <source>device</source>
        <translation>composant</translation>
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
        <translation>Chemin complet</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>MAME applications:</source>
        <translation>Applications MAME&#xa0;:</translation>
    </message>
    <message>
        <source>Add...</source>
        <translation>Ajouter...</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Add MAME program file path:</source>
        <translation>Ajouter le chemin d&apos;un programme MAME&#xa0;:</translation>
    </message>
    <message>
        <source>MAME Applications (mame);;All files (*)</source>
        <translation>Applications MAME (mame);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>MAME Applications (mame.exe)</source>
        <translation>Applications MAME (mame.exe)</translation>
    </message>
</context>
<context>
    <name>tovrelo::FormTovrelo</name>
    <message>
        <source>&amp;Session</source>
        <translation>&amp;Session</translation>
    </message>
    <message>
        <source>&amp;End</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Show &amp;System Drivers</source>
        <translation>Afficher les pilotes &amp;système</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Actualiser</translation>
    </message>
    <message>
        <source>&amp;Game</source>
        <translation>&amp;Jeu</translation>
    </message>
    <message>
        <source>&amp;Run	Enter</source>
        <translation>&amp;Lancer	Entrée</translation>
    </message>
    <message>
        <source>Run with</source>
        <translation>Lancer avec</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Informations</translation>
    </message>
    <message>
        <source>&amp;System Driver Flag</source>
        <translation>Marque de pilote &amp;système</translation>
    </message>
    <message>
        <source>&amp;Set	Insert</source>
        <translation>&amp;Marquer	Inser</translation>
    </message>
    <message>
        <source>&amp;Clear	Delete</source>
        <translation>&amp;Démarquer	Suppr</translation>
    </message>
    <message>
        <source>S&amp;ettings</source>
        <translation>&amp;Paramètres</translation>
    </message>
    <message>
        <source>&amp;Change</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>&amp;Reset</source>
        <translation>&amp;Réinitialiser</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Ai&amp;de</translation>
    </message>
    <message>
        <source>&amp;Release Notes</source>
        <translation>&amp;Notes de version</translation>
    </message>
    <message>
        <source>&amp;Home Page</source>
        <translation>Page d&apos;&amp;accueil</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Show:</source>
        <translation>Voir&#xa0;:</translation>
    </message>
    <message>
        <source>General Information</source>
        <translation>Informations générales</translation>
    </message>
    <message>
        <source>Run &amp;with</source>
        <translation>Lancer a&amp;vec</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>%1 drivers available, %2 displayed.</source>
        <translation>Pilotes disponibles&#xa0;: %1, affichés&#xa0;: %2.</translation>
    </message>
    <message>
        <source>%1 games available, %2 displayed.</source>
        <translation>Jeux disponibles&#xa0;: %1, affichés&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>tovrelo::MachineFactsUpdates</name>
    <message>
        <source>Reading MAME&apos;s machines: %1%</source>
        <translation>Lecture des machines de MAME&#xa0;: %1&#xa0;%</translation>
    </message>
</context>
</TS>
