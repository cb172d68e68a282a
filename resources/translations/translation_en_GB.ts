<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="de_DE">
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>Compare Window</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Vertical split</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Horizontal split</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Diagonal split (top right to bottom left)</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Diagonal split (top left to bottom right)</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Swap the sides of the before and after image</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Luminance marking on/off</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Change the marked luminance range: around the thresholds, between them, outside them</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Lower and upper luminance threshold; a double click resets a handle</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation>The maximum number of image files that can be loaded has been reached.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation>The resolution of the loaded image file is too low.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>The loaded image file does not match the resolution of the bracket.</translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation>preparing image</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation>Not all images could be loaded.</translation>
    </message>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation>Calculating rotation alignment</translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation>Calculating shift alignment</translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation>Calculating zoom alignment</translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation>Calculating detail alignment</translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation>Calculating micro-detail alignment</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>was aligned successfully</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>not enough free memory available</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>contains a null pointer</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>contains too little detail</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>needs no alignment</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>could not be improved</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Calculating image alignment</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Temporarily re-exposing the reference image</translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation>is being re-exposed temporarily</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Cropping unneeded edges</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Restoring the reference image</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Creating the bracket preview</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Detecting ghosts</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Smoothing ghost areas</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Calculating HDR image</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Creating weight maps</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Merging the exposure bracket</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>HDR calculation finished</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Calculating bracket optimisation</translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Determining exposures</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Bracket optimisation finished</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Saving project file.</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Compressing bracket image</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Please wait</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>File error:</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>A file could not be written</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Project saved</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Loading project file.</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>The project could not be loaded</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Decompressing bracket image</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Creating preview images</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Creating synthetic exposures</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Project loaded</translation>
    </message>
    <message>
        <source>Das Pixelformat der Bilddatei wird nicht unterstützt.</source>
        <translation>The pixel format of the image file is not supported.</translation>
    </message>
    <message>
        <source>Berechnung fehlgeschlagen:</source>
        <translation>Calculation failed:</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Einleitung</source>
        <translation>The active images of the exposure series were checked for brightness and sharpness.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Nur 1 Bild aktiv</source>
        <translation>Only one image is active: there is nothing to compare.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Es wurden keine Auffälligkeiten in den aktiven Bildern der Belichtungsreihe gefunden.</source>
        <translation>No problems were found in the active images of the exposure series.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -2</source>
        <translation>very dark</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -1</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 1</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 2</source>
        <translation>very bright</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 1</source>
        <translation>slightly blurred</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 2</source>
        <translation>blurred</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: BildNr</source>
        <translation>Image no.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: mind. 1 Bild aktiv</source>
        <translation>At least one image always stays active.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren</source>
        <translation>Deactivate blurred images</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren</source>
        <translation>Deactivate exposure problems</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Alle entfernen</source>
        <translation>Deactivate all</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Window Caption</source>
        <translation>Exposure series analysis</translation>
    </message>
    <message>
        <source>Gewichtsbasiert</source>
        <translation>By weight</translation>
    </message>
    <message>
        <source>Inhaltsbasiert</source>
        <translation>By content</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Methode auswählen?</source>
        <translation>Choose a method?</translation>
    </message>
    <message>
        <source>Welche Methode wollen Sie für die Signifikanzprüfung anwenden?</source>
        <translation>Which method do you want to use for the significance check?</translation>
    </message>
    <message>
        <source>Keine ungenutzten Bilder gefunden</source>
        <translation>No unused images found</translation>
    </message>
    <message>
        <source>Es konnten keine ungenutzten Bilder gefunden werden.</source>
        <translation>No unused images could be found.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Ungenutztes Bild entfernen?</source>
        <translation>Remove the unused image?</translation>
    </message>
    <message>
        <source>Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?</source>
        <translation>Do you want to remove the unused image found from memory?</translation>
    </message>
    <message>
        <source>Ungenutzte Bilder entfernen?</source>
        <translation>Remove the unused images?</translation>
    </message>
    <message>
        <source>Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?</source>
        <translation>Do you want to remove the unused images found from memory?</translation>
    </message>
    <message>
        <source>Neu Laden</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Nicht neu laden</source>
        <translation>Do not reload</translation>
    </message>
    <message>
        <source>Reduzierte Bildasequenz laden?</source>
        <translation>Load the reduced image sequence?</translation>
    </message>
    <message>
        <source>Wollen Sie die reduzierte Bildsequenz erneut einladen?</source>
        <translation>Do you want to load the reduced image sequence again?</translation>
    </message>
    <message>
        <source>LUT Databank Ordner festlegen</source>
        <translation>Set LUT database folder</translation>
    </message>
    <message>
        <source>Möchten Sie den LUT Datenbank Ordner neu festlegen?</source>
        <translation>Do you want to set the LUT database folder anew?</translation>
    </message>
    <message>
        <source>Standardordner</source>
        <translation>Default folder</translation>
    </message>
    <message>
        <source>Ordner festlegen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Letzte Einstellungen verwenden</source>
        <translation>Use last settings</translation>
    </message>
    <message>
        <source>Möchten Sie die letzten Einstellungen des Stacking-Moduls erneut verwenden?</source>
        <translation>Do you want to use the last settings of the stacking module again?</translation>
    </message>
    <message>
        <source>Letzte Einstellungen</source>
        <translation>Last settings</translation>
    </message>
    <message>
        <source>Neue Einstellungen</source>
        <translation>New settings</translation>
    </message>
    <message>
        <source>Bildsequenz stapeln</source>
        <translation>Stack image sequence</translation>
    </message>
    <message>
        <source>Welche Art von Bildern wollen Sie stapeln?</source>
        <translation>Which kind of images do you want to stack?</translation>
    </message>
    <message>
        <source>Biasframes</source>
        <translation>Bias frames</translation>
    </message>
    <message>
        <source>Darkframes</source>
        <translation>Dark frames</translation>
    </message>
    <message>
        <source>Flatframes</source>
        <translation>Flat frames</translation>
    </message>
    <message>
        <source>Lightframes</source>
        <translation>Light frames</translation>
    </message>
    <message>
        <source>Schärfe-Prüfung berechnen?</source>
        <translation>Calculate sharpness check?</translation>
    </message>
    <message>
        <source>Möchten Sie eine Schärfeprüfung berechnen lassen?</source>
        <translation>Do you want a sharpness check to be calculated?</translation>
    </message>
    <message>
        <source>Schärfe prüfen</source>
        <translation>Check sharpness</translation>
    </message>
    <message>
        <source>keine Prüfung</source>
        <translation>no check</translation>
    </message>
    <message>
        <source>Welche Schärfegrenze möchten Sie festlegen?</source>
        <translation>Which sharpness limit do you want to set?</translation>
    </message>
    <message>
        <source>Schärfegrenze festlegen</source>
        <translation>Set sharpness limit</translation>
    </message>
    <message>
        <source>Sigma</source>
        <translation>Sigma</translation>
    </message>
    <message>
        <source>90%</source>
        <translation>90%</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50%</translation>
    </message>
    <message>
        <source>10%</source>
        <translation>10%</translation>
    </message>
    <message>
        <source>nicht entfernen</source>
        <translation>do not remove</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Create exposure series</translation>
    </message>
    <message>
        <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
        <translation>How many exposures should the series contain?</translation>
    </message>
    <message>
        <source>Drei</source>
        <translation>Three</translation>
    </message>
    <message>
        <source>Fünf</source>
        <translation>Five</translation>
    </message>
    <message>
        <source>Sieben</source>
        <translation>Seven</translation>
    </message>
    <message>
        <source>Neun</source>
        <translation>Nine</translation>
    </message>
    <message>
        <source>Elf</source>
        <translation>Eleven</translation>
    </message>
    <message>
        <source>Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?</source>
        <translation>Which exposure range should the created series span?</translation>
    </message>
    <message>
        <source>Welches Verfahren soll verwendet werden?</source>
        <translation>Which method should be used?</translation>
    </message>
    <message>
        <source>Belichtung (EV)</source>
        <translation>Exposure (EV)</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Gamma correction</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Convert video to image sequence</translation>
    </message>
    <message>
        <source>Video als Sequenz einladen Warnungen</source>
        <translation>The conversion writes every frame of the video as an image file of its own into a new folder next to the video. Long videos need a lot of disk space and time.</translation>
    </message>
    <message>
        <source>Akzeptieren</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Bildvorbereitung anzeigen</source>
        <translation>Show image preparation</translation>
    </message>
    <message>
        <source>Wollen Sie die Bildvorbeitung öffnen?</source>
        <translation>Do you want to open the image preparation?</translation>
    </message>
    <message>
        <source>ohne Bildvorbereitung</source>
        <translation>without image preparation</translation>
    </message>
    <message>
        <source>mit Bildvorbereitung</source>
        <translation>with image preparation</translation>
    </message>
    <message>
        <source>Bildformat wählen</source>
        <translation>Choose image format</translation>
    </message>
    <message>
        <source>In welchem Bildformat möchten Sie die Bildsequenz erzeugen?</source>
        <translation>In which image format do you want to create the image sequence?</translation>
    </message>
    <message>
        <source>Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?</source>
        <translation>Do you want to load the image sequence created from the video directly?</translation>
    </message>
    <message>
        <source>Bildsequenz aus Video direkt einladen?</source>
        <translation>Load the image sequence from the video directly?</translation>
    </message>
    <message>
        <source>Jedes Bild</source>
        <translation>Every frame</translation>
    </message>
    <message>
        <source>Jedes 2-te Bild</source>
        <translation>Every 2nd frame</translation>
    </message>
    <message>
        <source>Jedes 5-te Bild</source>
        <translation>Every 5th frame</translation>
    </message>
    <message>
        <source>Jedes 10-te Bild</source>
        <translation>Every 10th frame</translation>
    </message>
    <message>
        <source>Jedes 30-te Bild</source>
        <translation>Every 30th frame</translation>
    </message>
    <message>
        <source>Jedes 50-te Bild</source>
        <translation>Every 50th frame</translation>
    </message>
</context>
<context>
    <name>CGePaBottomControls</name>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Delete all geometries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Add a positive geometry (the effect applies inside)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Add a negative geometry (the effect is removed inside)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Invert the selected geometry (positive/negative)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Duplicate the selected geometry</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Delete the selected geometry</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Invert all geometries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>Show no geometries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>Show the selected geometry only (right click: display strength)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Show all geometries (right click: display strength)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Select the next geometry</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Select the previous geometry</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Close the geometry painter</translation>
    </message>
    <message>
        <source>Darstellung stark</source>
        <translation>Strong display</translation>
    </message>
    <message>
        <source>Darstellung normal</source>
        <translation>Normal display</translation>
    </message>
    <message>
        <source>Darstellung schwach</source>
        <translation>Weak display</translation>
    </message>
</context>
<context>
    <name>CGePaTopControls</name>
    <message>
        <source>Rundung</source>
        <translation>Roundness</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Diamond</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Shape of the geometry: from a diamond through an ellipse to a rectangle</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Soft</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Sharp</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Hardness of the geometry's edge</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Gering</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>High</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Strength of the geometry</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Geometry Painter</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Delete all geometries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation>Do you really want to delete all geometries?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Loading image</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Checking file</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>File is not an image</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Texture Selector</translation>
    </message>
</context>
<context>
    <name>GUI::CLineEdit</name>
    <message>
        <source>tooltip LineEdit Clear Button</source>
        <translation>Clear</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation>Variant Browser</translation>
    </message>
    <message>
        <source>Taste [Entf] zum Entfernen einer Variante</source>
        <translation>Press [Del] to remove a variant</translation>
    </message>
    <message>
        <source>Komprimieren</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser komprimieren</source>
        <translation>Fade out the marked variants and close up the others</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser zurücksetzen</source>
        <translation>Show all variants again and reset the view</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation>Close browser</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Close the browser without choosing a variant</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation>Operating system</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Client version</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation>A serious memory error has occurred</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation>A serious error has occurred</translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation>A project file has been saved - this project will be loaded automatically the next time the program starts normally.</translation>
    </message>
</context>
<context>
    <name>HDRExifDockwidget</name>
    <message>
        <source>GPS auf Google Maps öffnen</source>
        <translation>Open GPS position on a map</translation>
    </message>
    <message>
        <source>tooltip GPS auf Google Maps öffnen</source>
        <translation>Opens the GPS position of the picture in a web map</translation>
    </message>
</context>
<context>
    <name>HDRGradientWindow</name>
    <message>
        <source>Select a Gradient Preset</source>
        <translation>Select a Gradient Preset</translation>
    </message>
    <message>
        <source>Tooltip GradientButtonPreset auswählen</source>
        <translation>Apply this gradient to the geometry</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Fenster schließen</source>
        <translation>Close the window</translation>
    </message>
</context>
<context>
    <name>HDRGrainDefaultWindow</name>
    <message>
        <source>Select a GrainDefault Preset</source>
        <translation>Select a Grain Preset</translation>
    </message>
    <message>
        <source>Welchen GrainDefault-Stil bevorzugen Sie?</source>
        <translation>Which grain style do you prefer?</translation>
    </message>
    <message>
        <source>GrainDefault 1 Name</source>
        <translation>Without film grain</translation>
    </message>
    <message>
        <source>GrainDefault 2 Name</source>
        <translation>With film grain</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton inaktiv auswählen</source>
        <translation>Pictures without film grain</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton aktiv auswählen</source>
        <translation>Pictures with film grain</translation>
    </message>
</context>
<context>
    <name>HDRHistogramDockWidget</name>
    <message>
        <source>Luminanz</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation>cumulative</translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Show the luminance curve in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Show the red channel in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Show the green channel in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Show the blue channel in the histogram</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Show the histogram summed up (cumulative)</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Verkleinern</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>Bild einpassen</source>
        <translation>Fit to Window</translation>
    </message>
    <message>
        <source>Originalgröße 1:1</source>
        <translation>Actual Size 1:1</translation>
    </message>
    <message>
        <source>SPEICHERN</source>
        <translation>SAVE</translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation>Preview mode on/off</translation>
    </message>
    <message>
        <source>Echtzeitberechnung an/aus</source>
        <translation>Real-time calculation on/off</translation>
    </message>
    <message>
        <source>neu berechnen</source>
        <translation>Recalculate</translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Smooth scaling of the shown image on/off</translation>
    </message>
    <message>
        <source>Grenzpixel anzeigen</source>
        <translation>Show clipped pixels</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>Zoomfaktor</source>
        <translation>Zoom factor</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>smaller</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>larger</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>Fit to screen</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Show/hide additional functions</translation>
    </message>
    <message>
        <source>Belichtungsreihe zuschneiden</source>
        <translation>Crop the exposure series</translation>
    </message>
    <message>
        <source>horizontal spiegeln COLOR SILVER</source>
        <translation>Mirror horizontally</translation>
    </message>
    <message>
        <source>vertikal spiegeln COLOR SILVER</source>
        <translation>Flip vertically</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen COLOR SILVER</source>
        <translation>Rotate 90 degrees to the left</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen COLOR SILVER</source>
        <translation>Rotate 90 degrees to the right</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>HDRMainWindow</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Update-Information</source>
        <translation>Update information</translation>
    </message>
    <message>
        <source>Sie benutze die aktuelle Version</source>
        <translation>You are using the current version</translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation>Please click the link to download</translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar</source>
        <translation>A new version is available</translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <translation>CODE_HOMEPAGEURL</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation>News</translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Exposure Bracket</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>HDR Algorithms</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>EXIF Information</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>HDR Histogram</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expert Mode</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Lumora Quorvane Start</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;center&gt;&lt;p&gt;&lt;img src=&quot;images/startup.png&quot;&gt;&lt;/p&gt;&lt;h2&gt;Welcome to Lumora&lt;/h2&gt;&lt;p&gt;Load an exposure bracket or a single photo to begin.&lt;br/&gt;Simply drag your images into this window.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;&lt;/center&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>All Files</translation>
    </message>
    <message>
        <source>Lumora-Quorvane Projektdatei</source>
        <translation>Lumora Quorvane Project File</translation>
    </message>
    <message>
        <source>Interface zurücksetzen</source>
        <translation>Reset Interface</translation>
    </message>
    <message>
        <source>Sollen alle Interfaceeinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Reset all interface settings to their defaults?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Start Page</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Open Project...</translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation>Load Example</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Save Project</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Save Project As...</translation>
    </message>
    <message>
        <source>lumora quorvane Einzelbild laden...</source>
        <translation>Load Single Image (lumora quorvane)...</translation>
    </message>
    <message>
        <source>Bilddaten-Browser...</source>
        <translation>Image Browser...</translation>
    </message>
    <message>
        <source>History anzeigen...</source>
        <translation>Show History...</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Save Result Image...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Print Result Image...</translation>
    </message>
    <message>
        <source>Ergebnisbild in die Zwischenablage...</source>
        <translation>Copy Result Image to Clipboard...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;quorvane&apos;-Produktfamilie.</source>
        <translation>Sends the current image to the selected application of the &apos;quorvane&apos; product family.</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;quorvane&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Choose the application of the &apos;quorvane&apos; product family to send the image to.</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Open Result Image in External Editor</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen...</source>
        <translation>Create Exposure Bracket...</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Set Undo Point</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Return to Undo Point</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Image Sequence Player</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama Viewer</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW Adjustments</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tone Mapping/Post-Processing</translation>
    </message>
    <message>
        <source>RAW-Entwicklung lumora...</source>
        <translation>RAW Development (lumora)...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Reset Window Layout</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Preferences...</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Berechnungseinstellungen</source>
        <translation>Processing Settings</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Batch Processing...</translation>
    </message>
    <message>
        <source>Neutral Homepage</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Updateprüfung</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>Über dieses Programm...</source>
        <translation>About This Program...</translation>
    </message>
    <message>
        <source>Shortcut Window...</source>
        <translation>Keyboard Shortcuts...</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>EXIF</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogram</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Show/Hide Interface</translation>
    </message>
    <message>
        <source>StyleSheet 1</source>
        <translation>Style 1</translation>
    </message>
    <message>
        <source>StyleSheet 2</source>
        <translation>Style 2</translation>
    </message>
    <message>
        <source>StyleSheet 3</source>
        <translation>Style 3</translation>
    </message>
    <message>
        <source>StyleSheet 4</source>
        <translation>Style 4</translation>
    </message>
    <message>
        <source>StyleSheet 5</source>
        <translation>Style 5</translation>
    </message>
    <message>
        <source>StyleSheet 6</source>
        <translation>Style 6</translation>
    </message>
    <message>
        <source>StyleSheet 7</source>
        <translation>Style 7</translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>No Style</translation>
    </message>
    <message>
        <source>Fontsize 1</source>
        <translation>Font Size 1</translation>
    </message>
    <message>
        <source>Fontsize 2</source>
        <translation>Font Size 2</translation>
    </message>
    <message>
        <source>Fontsize 3</source>
        <translation>Font Size 3</translation>
    </message>
    <message>
        <source>Fontsize 4</source>
        <translation>Font Size 4</translation>
    </message>
    <message>
        <source>Fontsize 5</source>
        <translation>Font Size 5</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Import Add-on</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Remove Add-on</translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation>Add-on Information</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Projekte...</source>
        <translation>Projects...</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Styles...</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Font...</translation>
    </message>
    <message>
        <source>Defaultfont</source>
        <translation>Default Font</translation>
    </message>
    <message>
        <source>Fontsize...</source>
        <translation>Font Size...</translation>
    </message>
    <message>
        <source>E&amp;xtras</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Add&amp;ons</source>
        <translation>A&amp;dd-ons</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Image Tools</translation>
    </message>
    <message>
        <source>Einzelbild laden</source>
        <translation>Load Single Image</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht geladen werden:</source>
        <translation>The image file could not be loaded:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Frame Colour: Ambient</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Frame Colour: Grey Card</translation>
    </message>
    <message>
        <source>64-Bit</source>
        <translation>64-bit</translation>
    </message>
    <message>
        <source>HomepageURL NEUTRAL</source>
        <translation>https://lumora.example.org/</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>File error:</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>could not be created</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Saved successfully</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Not enough memory available to save.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>is being saved as 8-bit .tif.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation>is being saved as 8-bit .png.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>is being saved as 8-bit .jpg.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>is being saved as 16-bit .tiff.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>is being saved as 16-bit .png.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>is being saved as 16-bit .jp2.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .ppm gespeichert.</source>
        <translation>is being saved as 16-bit .ppm.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>is being saved as HDR .hdr.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>is being saved as OpenEXR .exr.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>is being saved as 32-bit .tif32.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>is being saved as 32-bit .pfm.</translation>
    </message>
    <message>
        <source>Rawformat Window...</source>
        <translation>Supported RAW Formats...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Information Window</translation>
    </message>
    <message>
        <source>Es wird bereits ein Bild geladen</source>
        <translation>An image is already being loaded</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher</source>
        <translation>Not enough memory</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation>Project files incomplete.</translation>
    </message>
    <message>
        <source>Projektdatei ist beschädigt.</source>
        <translation>The project file is damaged.</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>Preview mode! Recalculate?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Preview mode! Recalculate for sending?</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation>Automatically saved project</translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation>An automatically saved project was found. Do you want to load it?</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Project files are not compatible.</translation>
    </message>
    <message>
        <source>Projektversion ist nicht kompatibel.</source>
        <translation>Project version is not compatible.</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MyProject</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation>Project not saved. Save it?</translation>
    </message>
    <message>
        <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
        <translation>New image data cannot be loaded in filter plug-in mode.</translation>
    </message>
    <message>
        <source>lumora quorvane Einzelbild laden</source>
        <translation>lumora quorvane load single image</translation>
    </message>
    <message>
        <source>Bildsequenz laden</source>
        <translation>Load image sequence</translation>
    </message>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>File is not an image</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Calculating post-processing</translation>
    </message>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation>Loading refused</translation>
    </message>
    <message>
        <source>Der Ladevorgang konnte nicht während des Batch ausgeführt werden.</source>
        <translation>Images cannot be loaded while the batch is running.</translation>
    </message>
    <message>
        <source>Während einer Berechnung können keine neue Bilddaten geladen werden.</source>
        <translation>New image data cannot be loaded during a calculation.</translation>
    </message>
    <message>
        <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
        <translation>Image data from the filter plug-in cannot be loaded in stand-alone mode. Please close the stand-alone program.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Die Übergabedatei ist ungültig und wurde nicht geladen:</source>
        <translation>The hand-over file is invalid and was not loaded:</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Load project</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Save result image</translation>
    </message>
    <message>
        <source>MyImage</source>
        <translation>MyImage</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Preparing to save.</translation>
    </message>
    <message>
        <source>Export nicht möglich</source>
        <translation>Export not possible</translation>
    </message>
    <message>
        <source>Das Programm wurde nicht gefunden:</source>
        <translation>The program was not found:</translation>
    </message>
    <message>
        <source>Das Programm konnte nicht gestartet werden:</source>
        <translation>The program could not be started:</translation>
    </message>
    <message>
        <source>Das Ergebnis konnte nicht an das Filter-Plugin übergeben werden.</source>
        <translation>The result could not be handed back to the filter plug-in.</translation>
    </message>
    <message>
        <source>Der Exportordner kann nicht benutzt werden:</source>
        <translation>The export folder cannot be used:</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht exportiert werden.</source>
        <translation>Example projects cannot be exported.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt konnte nicht gespeichert werden.</source>
        <translation>The undo point could not be saved.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt kann nicht geladen werden.</source>
        <translation>The undo point cannot be loaded.</translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation>Undo disk space</translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation>There is little space left for further undo points. Do you want the undo points to be cleaned up automatically?</translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation>Cropping the image data</translation>
    </message>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>The chosen crop is below the minimum size. The crop is adjusted</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
        <translation>Not enough memory available to crop the image.</translation>
    </message>
    <message>
        <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
        <translation>The image size cannot be changed in filter plug-in mode.</translation>
    </message>
    <message>
        <source>Berechnungseinstellungen zurücksetzen</source>
        <translation>Reset calculation settings</translation>
    </message>
    <message>
        <source>Sollen alle Berechnungseinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Reset all calculation settings to their defaults?</translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation>Rotating image data</translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation>Mirroring image data</translation>
    </message>
    <message>
        <source>Automatic exposure</source>
        <translation>Automatic exposure</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Save depth map</translation>
    </message>
    <message>
        <source>Focus-Peaking Maske speichern</source>
        <translation>Save focus peaking mask</translation>
    </message>
    <message>
        <source>Focus Peaking Maske</source>
        <translation>Focus peaking mask</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Save mask</translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation>Not enough memory available for saving.</translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation>Saving depth map</translation>
    </message>
    <message>
        <source>Maske wird gespeichert</source>
        <translation>Saving mask</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher vorhanden.</source>
        <translation>Not enough memory available.</translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation>The printer could not be opened.</translation>
    </message>
    <message>
        <source>Video speichern</source>
        <translation>Save video</translation>
    </message>
    <message>
        <source>BIASframes auswählen</source>
        <translation>Select BIAS frames</translation>
    </message>
    <message>
        <source>DARKframes auswählen</source>
        <translation>Select DARK frames</translation>
    </message>
    <message>
        <source>FLATframes auswählen</source>
        <translation>Select FLAT frames</translation>
    </message>
    <message>
        <source>LIGHTframes auswählen</source>
        <translation>Select LIGHT frames</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
        <translation>Not enough memory for the stacking result image</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für die Bildverrechnung</source>
        <translation>Not enough memory for the image calculation</translation>
    </message>
    <message>
        <source>Kein Bild konnte gestapelt werden: es entsteht kein Ergebnisbild.</source>
        <translation>No image could be stacked: there is no result image.</translation>
    </message>
    <message>
        <source>Masterbias</source>
        <translation>Masterbias</translation>
    </message>
    <message>
        <source>Masterdark</source>
        <translation>Masterdark</translation>
    </message>
    <message>
        <source>Masterflat</source>
        <translation>Masterflat</translation>
    </message>
    <message>
        <source>Masterlight</source>
        <translation>Masterlight</translation>
    </message>
    <message>
        <source>gestapeltes Bild speichern</source>
        <translation>Save stacked image</translation>
    </message>
    <message>
        <source>Erneut speichern?</source>
        <translation>Save again?</translation>
    </message>
    <message>
        <source>Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?</source>
        <translation>Do you want to save the stacking result in another format?</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren...</source>
        <translation>Export exposure series...</translation>
    </message>
    <message>
        <source>Bitte nur eine Datei einladen.</source>
        <translation>Please load only one file.</translation>
    </message>
    <message>
        <source>Gestapeltes Bild einladen</source>
        <translation>Load stacked image</translation>
    </message>
    <message>
        <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
        <translation>Do you want to load the stacked result image?</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Export exposure series</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird erzeugt.</source>
        <translation>Creating exposure series.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Erzeugen der Belichtungsreihe.</source>
        <translation>Not enough memory to create the exposure series.</translation>
    </message>
    <message>
        <source>Die Belichtungsreihe konnte nicht berechnet werden.</source>
        <translation>The exposure series could not be computed.</translation>
    </message>
    <message>
        <source>Automatisch öffnen</source>
        <translation>Open automatically</translation>
    </message>
    <message>
        <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
        <translation>Open the created exposure series in your external editor?</translation>
    </message>
    <message>
        <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
        <translation>In filter plug-in mode, image data can only be sent to the filter plug-in.</translation>
    </message>
    <message>
        <source>Ebenen können nur als TIF (8 Bit) oder TIFF (16 Bit) exportiert werden.</source>
        <translation>Layers can only be exported as TIF (8 bit) or TIFF (16 bit).</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird exportiert.</source>
        <translation>Exporting exposure series.</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Convert video to image sequence</translation>
    </message>
    <message>
        <source>Das Programm zur Umwandlung von Videos wurde nicht gefunden:</source>
        <translation>The video conversion program was not found:</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>time-out</translation>
    </message>
    <message>
        <source>Das Programm zur Umwandlung von Videos ist fehlgeschlagen:</source>
        <translation>The video conversion program failed:</translation>
    </message>
    <message>
        <source>Erstellt mit</source>
        <translation>Created with</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Choose save folder</translation>
    </message>
    <message>
        <source>Texturdatenbank speichern</source>
        <translation>Save texture database</translation>
    </message>
    <message>
        <source>Texture Database (*.tdb)</source>
        <translation>Texture database (*.tdb)</translation>
    </message>
    <message>
        <source>My Texturdatabase</source>
        <translation>My texture database</translation>
    </message>
    <message>
        <source>Texturdatenbank einladen</source>
        <translation>Load texture database</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Load image</translation>
    </message>
    <message>
        <source>Kurvendatei einladen</source>
        <translation>Load curve file</translation>
    </message>
    <message>
        <source>Kuvendatei</source>
        <translation>Curve file</translation>
    </message>
    <message>
        <source>Kurvendatei speichern</source>
        <translation>Save curve file</translation>
    </message>
    <message>
        <source>My Curve</source>
        <translation>My Curve</translation>
    </message>
    <message>
        <source>Die Datei oder ihr Ordner ist schreibgeschützt.</source>
        <translation>The file or its folder is read-only.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist nicht genug Platz.</source>
        <translation>There is not enough space on the disk.</translation>
    </message>
    <message>
        <source>Unter diesem Namen gibt es einen Ordner.</source>
        <translation>A folder has this name.</translation>
    </message>
    <message>
        <source>Der Ordner existiert nicht.</source>
        <translation>The folder does not exist.</translation>
    </message>
    <message>
        <source>Das Bild konnte in diesem Format nicht geschrieben werden.</source>
        <translation>The image could not be written in this format.</translation>
    </message>
    <message>
        <source>Schreibfehler:</source>
        <translation>Write error:</translation>
    </message>
    <message>
        <source>Das Dateiformat ist unbekannt.</source>
        <translation>The file format is unknown.</translation>
    </message>
    <message>
        <source>Es gibt kein Bild.</source>
        <translation>There is no image.</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht umgewandelt werden.</source>
        <translation>The image could not be converted.</translation>
    </message>
    <message>
        <source>Speichern fehlgeschlagen</source>
        <translation>Saving failed</translation>
    </message>
    <message>
        <source>Der Dateiname nennt kein bekanntes Bildformat (zum Beispiel .jpg, .tif, .tiff, .png):</source>
        <translation>The file name does not name a known image format (for example .jpg, .tif, .tiff, .png):</translation>
    </message>
    <message>
        <source>Das Ergebnisbild konnte nicht gespeichert werden:</source>
        <translation>The result image could not be saved:</translation>
    </message>
    <message>
        <source>Das Projekt konnte nicht gespeichert werden:</source>
        <translation>The project could not be saved:</translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropy (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropy (normal)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropy (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropy (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Luminance distance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Luminance distance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Luminance distance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Luminance distance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Colour mix (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Colour mix (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Colour mix (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Luminance entropy (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Luminance entropy (soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Luminance entropy (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminance RGB (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminance RGB (soft)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminance RGB (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>Linear luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>Linear luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>Linear luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>Logarithmic luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>Logarithmic luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>Logarithmic luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>Quadratic luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>Quadratic luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>Quadratic luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Saturation (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Saturation (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Saturation (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>Absolute distance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>Absolute distance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>Absolute distance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>Absolute distance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Detail (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Detail (soft)</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Detail (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>RGB detail (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>RGB detail (soft)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>RGB detail (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>Absolute RGB distance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>Absolute RGB distance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>Absolute RGB distance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>Absolute RGB distance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>Maximum entropy (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>Maximum entropy (normal)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>Maximum entropy (soft)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>Maximum entropy (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Focus stacking MSE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Focus stacking MSE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Focus stacking MSE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Focus stacking MCE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Focus stacking MCE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Focus stacking MCE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Focus stacking PMSE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Focus stacking PMSE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Focus stacking PMSE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Focus stacking PMCE (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Focus stacking PMCE (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Focus stacking PMCE (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Focus stacking RGB (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Focus stacking RGB (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Focus stacking RGB (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Focus stacking variance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Focus stacking variance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Focus stacking variance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Focus stacking linear (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Focus stacking linear (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Focus stacking linear (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Focus stacking luminance (sharp)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Focus stacking luminance (soft)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Focus stacking luminance (very soft)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian scharf</source>
        <translation>Remove detail (median), sharp</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian normal</source>
        <translation>Remove detail (median), normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian weich</source>
        <translation>Remove detail (median), soft</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Reveal detail (luminance), sharp</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Reveal detail (luminance), normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Reveal detail (luminance), soft</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>HDR Presets</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Choose a preset for merging the exposure bracket</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget lumora</source>
        <translation>&lt;h3&gt;HDR Algorithms&lt;/h3&gt;&lt;p&gt;Choose the preset by which the images of the exposure bracket are merged into the HDR image. De-ghosting removes movement between the shots; HDR dynamics controls how strongly the tonal range is compressed.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Use local MTB</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landscape/sky</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Streets/buildings</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>People/animals</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sports cars/fire</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation>Gradient size</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation>Gradient minimum</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation>Depth Map</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Depthmap Erode</source>
        <translation>Erosion</translation>
    </message>
    <message>
        <source>Depthmap invertieren</source>
        <translation>Invert Depth Map</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation>HDR Dynamics</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Finish editing and send the image to Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Finish editing and send the image to Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Finish editing and send the image to Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Cancel and return without sending an image</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Durchschnitt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation>Entropy</translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation>Noise reduction</translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Reduces the noise of the merged image.</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>Smooths the transitions between the exposures.</translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation>Night–day</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>Shifts the result from a night look towards a daylight look.</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Day</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation>Calculation</translation>
    </message>
    <message>
        <source>Speicherformate</source>
        <translation>File formats</translation>
    </message>
    <message>
        <source>Automatiken</source>
        <translation>Automatics</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation>Default folders</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projects</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Exposure series</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Single images</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation>Result images</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Default folder of project files</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Default folder of exposure series</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Default folder of single images</translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Default folder of result images</translation>
    </message>
    <message>
        <source>PATH_PRESETS</source>
        <translation>Default folder of presets</translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation>Choose folder</translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation>Gamma options</translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation>HDR gamma value</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma value of HDR images</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation>Used with floating-point image formats only.</translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation>HDR gamma in the image display</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Apply the HDR gamma in the image display</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation>Display language</translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation>Requires a restart of the program.</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English GB</source>
        <translation>English GB</translation>
    </message>
    <message>
        <source>English US</source>
        <translation>English US</translation>
    </message>
    <message>
        <source>French</source>
        <translation>French</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italian</translation>
    </message>
    <message>
        <source>Espanol</source>
        <translation>Español</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russian</translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation>GPU acceleration</translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation>Use OpenCL</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation>Switch OpenCL on or off</translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation>OpenCL not available</translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Tool tips</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Enable tool tips</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Switch tool tips on or off</translation>
    </message>
    <message>
        <source>Fortschrittsanzeige</source>
        <translation>Progress display</translation>
    </message>
    <message>
        <source>Fortschrittsbalken:</source>
        <translation>Progress bar:</translation>
    </message>
    <message>
        <source>tooltip ProgressBar ComboBox</source>
        <translation>When the progress window appears</translation>
    </message>
    <message>
        <source>ProgressBar Nie</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>ProgressBar nach 1/2 Sekunden</source>
        <translation>After half a second</translation>
    </message>
    <message>
        <source>ProgressBar nach 1 Sekunden</source>
        <translation>After one second</translation>
    </message>
    <message>
        <source>ProgressBar Immer</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Compression level of project data</translation>
    </message>
    <message>
        <source>alle Prozessorkerne nutzen</source>
        <translation>use all processor cores</translation>
    </message>
    <message>
        <source>Tooltip MultithreadCompressionCheckBox</source>
        <translation>Compress project data on all processor cores</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation>Undo storage</translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation>Save undo steps in projects</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten speichern</source>
        <translation>Save the undo steps with the project</translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation>maximum undo steps</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>Maximum number of undo points</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>any</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation>minimum free disk space</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Disk space that must stay free for undo points</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Preview size</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Preview size</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation>1:1 pixels</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Calculate the preview at full resolution</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Fast, reduced preview</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Size of the preview images in megapixels</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>megapixels</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation>External programs</translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation>Export format:</translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>Format of the file handed to an external program</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIF 8-bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8-bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-bit (*.tiff)</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation>Save export files in the original folder</translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Save export files in the folder of the source image</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation>File prefix:</translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Enter a prefix</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation>File suffix:</translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Enter a suffix</translation>
    </message>
    <message>
        <source>Suffix Extend on FileExist</source>
        <translation>Example of the file name; when the file exists, the date and time are added</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung kann nicht umbenannt werden</source>
        <translation>This entry cannot be renamed</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung umbenennen</source>
        <translation>Rename entry</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Program that receives the result image</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Choose program</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Higher quality makes the calculation take longer.</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation>Calculation quality</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>m_pQualitySlider</source>
        <translation>Quality of the calculation</translation>
    </message>
    <message>
        <source>Superquadrik</source>
        <translation>Superquadric</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Shape of the calculation kernel</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Preview of the calculation kernel</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Sample rate</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>ultra</source>
        <translation>ultra</translation>
    </message>
    <message>
        <source>extrem</source>
        <translation>extreme</translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation>ultimate</translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Sample rate of the calculation: higher levels are more precise and slower</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation>HDR options</translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation>Smoothing mode</translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>Smoothing mode of the calculation</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>Trilinear</source>
        <translation>Trilinear</translation>
    </message>
    <message>
        <source>Quadlinear</source>
        <translation>Quadlinear</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation>Exposure curve</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Shape of the exposure curve</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Preview of the exposure curve</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation>Tone-mapping options</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>maximal</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Number of tone-mapping iterations</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation>Luminance conversion</translation>
    </message>
    <message>
        <source>SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Use SCA (smart colour space adaption)</translation>
    </message>
    <message>
        <source>Tooltip SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Adapt the luminance weights to the colour space automatically</translation>
    </message>
    <message>
        <source>Supersampling (erhöhte Berechnungszeit)</source>
        <translation>Supersampling (longer calculation)</translation>
    </message>
    <message>
        <source>Tooltip Supersampling</source>
        <translation>Calculate the luminance with supersampling</translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Presets of the luminance weights</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>SDTV</source>
        <translation>SDTV</translation>
    </message>
    <message>
        <source>HDTV</source>
        <translation>HDTV</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Weight of red</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Weight of green</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Weight of blue</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Colour wheel</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>Colour wheel in grey with the current weights</translation>
    </message>
    <message>
        <source>Bereichsschutz und Masken</source>
        <translation>Area protection and masks</translation>
    </message>
    <message>
        <source>Modus:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>Tooltip m_pVRMaskComboBox</source>
        <translation>Mode of the masks</translation>
    </message>
    <message>
        <source>MaskMode: Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>MaskMode: VR</source>
        <translation>VR</translation>
    </message>
    <message>
        <source>Jpeg</source>
        <translation>JPEG</translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation>small file</translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>Quality of the JPEG compression</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation>Optimised JPEG</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Write optimised Huffman tables (smaller files)</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation>Save progressive JPEG</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Save JPEG files progressively</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation>TIFF</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Compression used when saving TIFF files</translation>
    </message>
    <message>
        <source>nicht komprimiert</source>
        <translation>uncompressed</translation>
    </message>
    <message>
        <source>Packbits</source>
        <translation>PackBits</translation>
    </message>
    <message>
        <source>Deflate</source>
        <translation>Deflate</translation>
    </message>
    <message>
        <source>LZW</source>
        <translation>LZW</translation>
    </message>
    <message>
        <source>Png</source>
        <translation>PNG</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Compression used when saving PNG files</translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>fast</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>Save interlaced PNG files</translation>
    </message>
    <message>
        <source>Primäre Anzeige</source>
        <translation>Primary display</translation>
    </message>
    <message>
        <source>Erste Bildanzeige:</source>
        <translation>First image shown:</translation>
    </message>
    <message>
        <source>Tooltip AutoFirstImage ComboBox</source>
        <translation>Which image is shown first after merging</translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation>HDR image</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tone mapping/post-processing</translation>
    </message>
    <message>
        <source>Post-Processing Automatik Groupbox</source>
        <translation>Post-processing</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation>Switch the optimisation assistant on at program start</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation>Switch the optimisation assistant on when the program starts</translation>
    </message>
    <message>
        <source>Körnungs-Engine auf Standardwerte zurücksetzen</source>
        <translation>Reset the grain engine to its defaults</translation>
    </message>
    <message>
        <source>tooltip Körnungs-Engine zurücksetzen</source>
        <translation>Reset the grain engine with a new project</translation>
    </message>
    <message>
        <source>VirtualDetail auf Standardwerte zurücksetzen</source>
        <translation>Reset VirtualDetail to its defaults</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail zurücksetzen</source>
        <translation>Reset VirtualDetail with a new project</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen</source>
        <translation>Confirmation queries</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation>Always show confirmation queries</translation>
    </message>
    <message>
        <source>Tooltip Sicherheitsabfragen CheckBox</source>
        <translation>Ask before actions with consequences</translation>
    </message>
    <message>
        <source>Informationsdialoge immer anzeigen</source>
        <translation>Always show information dialogs</translation>
    </message>
    <message>
        <source>Tooltip Informationsdialoge CheckBox</source>
        <translation>Show information dialogs</translation>
    </message>
    <message>
        <source>automatische Undo-Punkte</source>
        <translation>Automatic undo points</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation>automatic undo point before the RAW development</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoRAW CheckBox</source>
        <translation>Create an undo point before the RAW development</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation>automatic undo point before the HDR painter</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoHDRpaint CheckBox</source>
        <translation>Create an undo point before the HDR painter</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation>automatic undo point before the sensor error correction</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoStencil CheckBox</source>
        <translation>Create an undo point before the sensor error correction</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation>automatic undo point before selective painting</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
        <translation>Create an undo point before selective painting</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem Farbmodul</source>
        <translation>automatic undo point before the colour module</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoColorModule CheckBox</source>
        <translation>Create an undo point before the colour module opens</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Image preparation</translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation>Show the image preparation on import</translation>
    </message>
    <message>
        <source>Tooltip BildvorbereitungImport CheckBox</source>
        <translation>Show the image preparation dialog when images are imported</translation>
    </message>
    <message>
        <source>Bildspeicherung</source>
        <translation>Saving images</translation>
    </message>
    <message>
        <source>Beim Speichern PreviewMode Frage stellen</source>
        <translation>Ask about the preview mode when saving</translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImagePreviewModeCheckBox CheckBox</source>
        <translation>Ask about the preview mode before saving</translation>
    </message>
    <message>
        <source>Beim Speichern CropWindow anzeigen</source>
        <translation>Show the crop window when saving</translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
        <translation>Open the crop window before saving</translation>
    </message>
    <message>
        <source>Bilddatenbrowser / Stapelverarbeitung</source>
        <translation>Image browser / batch processing</translation>
    </message>
    <message>
        <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
        <translation>start the image browser in the folder used last</translation>
    </message>
    <message>
        <source>Tooltip BatchAutoLoad CheckBox</source>
        <translation>The image browser opens the folder used last</translation>
    </message>
    <message>
        <source>im Bilddatenbrowser / Stapelverarbeitung &apos;Unterordner einbeziehen&apos;&apos; aktivieren</source>
        <translation>switch on &apos;include sub-folders&apos; in the image browser / batch processing</translation>
    </message>
    <message>
        <source>Tooltip BatchRecursive CheckBox</source>
        <translation>Include sub-folders in the image browser and batch processing</translation>
    </message>
    <message>
        <source>automatisch die Datenextension hinzufügen</source>
        <translation>add the file extension automatically</translation>
    </message>
    <message>
        <source>Tooltip AutoAddExtension CheckBox</source>
        <translation>Add the file extension automatically when saving</translation>
    </message>
    <message>
        <source>Video Einstellungen</source>
        <translation>Video settings</translation>
    </message>
    <message>
        <source>Video-Einstellungen mit neuem Video zurücksetzen</source>
        <translation>Reset the video settings with a new video</translation>
    </message>
    <message>
        <source>Tooltip VideoSettingsReset CheckBox</source>
        <translation>Reset the video settings with a new video</translation>
    </message>
    <message>
        <source>Video Timline reduced</source>
        <translation>Reduced video timeline</translation>
    </message>
    <message>
        <source>Tooltip TimelineReduced CheckBox</source>
        <translation>Reduced video timeline</translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Reset the settings of this page to their defaults</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Apply the settings and close</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Discard the changes and close</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Apply and store the settings</translation>
    </message>
    <message>
        <source>Bildbearbeiter</source>
        <translation>Image editor</translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation>Image editor CS6</translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation>Image editor LR4</translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation>Image editor ELE11</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Messagebox Erfordert einen Neustart des Programms.</source>
        <translation>The new language is used after the program has been restarted.</translation>
    </message>
    <message>
        <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
        <translation>Switching off the confirmation queries is dangerous.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Unzulässiger Export exe Pfad gefunden</source>
        <translation>This program cannot be chosen as an external program.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm lumora</source>
        <translation>&lt;b&gt;Program&lt;/b&gt;&lt;p&gt;Default folders, language, GPU acceleration and external programs.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow ToolTips</source>
        <translation>&lt;p&gt;&lt;b&gt;Tool tips&lt;/b&gt;: switch the tool tips over the controls on or off.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>&lt;p&gt;&lt;b&gt;Projects&lt;/b&gt;: compression of the project data.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Undo</source>
        <translation>&lt;p&gt;&lt;b&gt;Undo&lt;/b&gt;: number of undo steps and free disk space for undo points.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>&lt;p&gt;&lt;b&gt;Preview size&lt;/b&gt;: size of the preview images in megapixels, 1:1 or fast.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung lumora</source>
        <translation>&lt;b&gt;Calculation&lt;/b&gt;&lt;p&gt;Quality, sample rate and luminance weights of the calculation. Higher values improve the result and take longer.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>&lt;b&gt;File formats&lt;/b&gt;&lt;p&gt;Settings for saving JPEG, TIFF and PNG files.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>&lt;b&gt;Automatics&lt;/b&gt;&lt;p&gt;Choose which questions, notices, undo points and resets the program carries out by itself.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Caution: sample density level 5 makes the calculation much slower.</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Caution: sample density level 6 makes the calculation very slow and needs a lot of memory.</translation>
    </message>
    <message>
        <source>Exportfeld umbenennen</source>
        <translation>Rename export entry</translation>
    </message>
    <message>
        <source>Vergeben Sie einen Namen:</source>
        <translation>Enter a name:</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>Pipette</source>
        <translation>Pick a colour from the preview</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Pick a position in the preview</translation>
    </message>
    <message>
        <source>eSplGradation custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Overexposed</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Underexposed</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Expand</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Compress strongly</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Overexpand</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Bright light</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Deep shadows</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Artwork</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Inverted</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Extremes</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Constant low</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Cut extremes</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Protect highlights</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Protect shadows</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Protect light&amp;shadow</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>tooltip SplineToClipboard</source>
        <translation>Copy the curve to the clipboard</translation>
    </message>
    <message>
        <source>tooltip SplineFromClipboard</source>
        <translation>Paste the curve from the clipboard</translation>
    </message>
    <message>
        <source>tooltip HorMirror Button</source>
        <translation>Mirror the curve left to right</translation>
    </message>
    <message>
        <source>tooltip VerMirror Button</source>
        <translation>Mirror the curve top to bottom</translation>
    </message>
    <message>
        <source>tooltip SaveSpline</source>
        <translation>Save the curve to a file</translation>
    </message>
    <message>
        <source>tooltip LoadSpline</source>
        <translation>Load a curve from a file</translation>
    </message>
    <message>
        <source>Kurvendatei speichern</source>
        <translation>Save curve file</translation>
    </message>
    <message>
        <source>Kurvendatei einladen</source>
        <translation>Load curve file</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die Kurvendatei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The curve file &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; enthält keine lesbare Kurve.</source>
        <translation>The file &quot;%1&quot; holds no readable curve.</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Optimierungen einschalten?</source>
        <translation>Switch the optimisations on?</translation>
    </message>
    <message>
        <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
        <translation>For a good comparison of the optimisation assistant&apos;s presets, the tonal value and clarity optimisations should be active. Do you want to switch these optimisations on?</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation>Delete all trends?</translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation>Should all trends be deleted?</translation>
    </message>
    <message>
        <source>Tooltip LayerMode Browser Button</source>
        <translation>Compare all layer modes on the image and choose one</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Opacity of the effect</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Edit the regions where the effect applies</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Copy the regions</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Paste the copied regions</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPreset Select</source>
        <translation>Choose a gradient preset</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Delete all regions</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Choose a texture</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Realtime Preview</source>
        <translation>Play the slider in real time</translation>
    </message>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Lighten</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>Blendmode Addieren</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Blendmode begrenzt Addieren</source>
        <translation>Limited add</translation>
    </message>
    <message>
        <source>Blendmode Differenz Addieren</source>
        <translation>Add difference</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiply</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Double strength</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Cubic</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euclidean</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Overlay</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Inverse add</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Negative multiply</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Soft light</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hard light</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Linear light</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Vivid light</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Pin light</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Colour dodge</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Colour burn</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear dodge</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear burn</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflect</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Expand colour</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Compress colour</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Hard mix</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratic division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Divide</translation>
    </message>
    <message>
        <source>Blendmode tiefe Schatten</source>
        <translation>Deep shadows</translation>
    </message>
    <message>
        <source>Blendmode Schatten dominieren</source>
        <translation>Shadows dominate</translation>
    </message>
    <message>
        <source>Blendmode Schatten/Midtone dominieren</source>
        <translation>Shadows and midtones dominate</translation>
    </message>
    <message>
        <source>Blendmode Mitteltöne dominieren</source>
        <translation>Midtones dominate</translation>
    </message>
    <message>
        <source>Blendmode Midtone/Lichter dominieren</source>
        <translation>Midtones and highlights dominate</translation>
    </message>
    <message>
        <source>Blendmode Lichter dominieren</source>
        <translation>Highlights dominate</translation>
    </message>
    <message>
        <source>Blendmode helle Lichter</source>
        <translation>Bright highlights</translation>
    </message>
    <message>
        <source>Blendmode Graustufen dominieren</source>
        <translation>Greys dominate</translation>
    </message>
    <message>
        <source>Blendmode Farben dominieren</source>
        <translation>Colours dominate</translation>
    </message>
    <message>
        <source>Blendmode Rotkanal</source>
        <translation>Red channel</translation>
    </message>
    <message>
        <source>Blendmode Grünkanal</source>
        <translation>Green channel</translation>
    </message>
    <message>
        <source>Blendmode Blaukanal</source>
        <translation>Blue channel</translation>
    </message>
    <message>
        <source>Blendmode kein Rotkanal</source>
        <translation>No red channel</translation>
    </message>
    <message>
        <source>Blendmode kein Grünkanal</source>
        <translation>No green channel</translation>
    </message>
    <message>
        <source>Blendmode kein Blaukanal</source>
        <translation>No blue channel</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbton</source>
        <translation>HSV hue</translation>
    </message>
    <message>
        <source>Blendmode HSV Sättigung</source>
        <translation>HSV saturation</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbe</source>
        <translation>HSV colour</translation>
    </message>
    <message>
        <source>Blendmode HSV Luminanz</source>
        <translation>HSV luminance</translation>
    </message>
    <message>
        <source>Blendmode HSV Geometrisch</source>
        <translation>HSV geometric</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Luminanz</source>
        <translation>HSV minimum luminance</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Luminanz</source>
        <translation>HSV maximum luminance</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Farbe</source>
        <translation>HSV minimum colour</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Farbe</source>
        <translation>HSV maximum colour</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbton</source>
        <translation>HSL hue</translation>
    </message>
    <message>
        <source>Blendmode HSL Sättigung</source>
        <translation>HSL saturation</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbe</source>
        <translation>HSL colour</translation>
    </message>
    <message>
        <source>Blendmode HSL Luminanz</source>
        <translation>HSL luminance</translation>
    </message>
    <message>
        <source>Blendmode HSL Geometrisch</source>
        <translation>HSL geometric</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Luminanz</source>
        <translation>HSL minimum luminance</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Luminanz</source>
        <translation>HSL maximum luminance</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Farbe</source>
        <translation>HSL minimum colour</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Farbe</source>
        <translation>HSL maximum colour</translation>
    </message>
    <message>
        <source>Blendmode Neutralgrau erhalten</source>
        <translation>Keep neutral grey</translation>
    </message>
    <message>
        <source>Blendmode Luminanzdifferenz begrenzen</source>
        <translation>Limit luminance difference</translation>
    </message>
    <message>
        <source>Blendmode Sättigungsdifferenz begrenzen</source>
        <translation>Limit saturation difference</translation>
    </message>
    <message>
        <source>Blendmode RGB Differenz begrenzen</source>
        <translation>Limit RGB difference</translation>
    </message>
    <message>
        <source>Blendmode Rot Differenz begrenzen</source>
        <translation>Limit red difference</translation>
    </message>
    <message>
        <source>Blendmode Grün Differenz begrenzen</source>
        <translation>Limit green difference</translation>
    </message>
    <message>
        <source>Blendmode Blau Differenz begrenzen</source>
        <translation>Limit blue difference</translation>
    </message>
    <message>
        <source>Blendmode Warme Töne schützen</source>
        <translation>Protect warm tones</translation>
    </message>
    <message>
        <source>Blendmode Nur warme Töne</source>
        <translation>Warm tones only</translation>
    </message>
    <message>
        <source>Blendmode Kühle Töne schützen</source>
        <translation>Protect cool tones</translation>
    </message>
    <message>
        <source>Blendmode Nur Kühle Töne</source>
        <translation>Cool tones only</translation>
    </message>
    <message>
        <source>Blendmode Organisches Grün schützen</source>
        <translation>Protect organic green</translation>
    </message>
    <message>
        <source>Blendmode Nur Organisches Grün</source>
        <translation>Organic green only</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>nicht verfügbar</source>
        <translation>not available</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>optimal noise reduction</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Measure and reduce noise automatically.</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>weaker</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>stronger</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Correction of the automatic noise reduction.</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>optimal tonal value</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Adjust brightness and tonal range automatically.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Correction of the automatic tonal value.</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>optimal clarity</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Enhance local contrast automatically.</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Correction of the automatic clarity.</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>optimal colour dynamics</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Adjust colour dynamics automatically.</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Correction of the automatic colour dynamics.</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>optimal sharpness</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Sharpen the picture automatically.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Correction of the automatic sharpness.</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation>Optimisation type: natural</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich kühl</source>
        <translation>Optimisation type: natural cool</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich warm</source>
        <translation>Optimisation type: natural warm</translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation>Optimisation type: soft</translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation>Optimisation type: fine</translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation>Optimisation type: brilliant</translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation>Optimisation type: intense</translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation>Optimisation type: muted colours</translation>
    </message>
    <message>
        <source>Optimierungstyp: Farbenfroh</source>
        <translation>Optimisation type: colourful</translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation>Optimisation type: high key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation>Optimisation type: low key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key Farbenfroh</source>
        <translation>Optimisation type: low key colourful</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Optimisation Assistant</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Shows the picture with every optimisation type for comparison.</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Optimisation type: decides how tonal value, clarity and colour dynamics are adjusted.</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Delete all corrections the Optimisation Assistant has learnt.</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Switch all on</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Switch all optimisations on.</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Switch all off</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Switch all optimisations off.</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>tooltip OptimizerOpacity Slider</source>
        <translation>Strength with which the optimisations act on the picture.</translation>
    </message>
    <message>
        <source>Optimizer: Bereiche schützen</source>
        <translation>Protect areas</translation>
    </message>
    <message>
        <source>Tooltip OptimizeProtect Combobox</source>
        <translation>Areas of the picture that the optimisations leave unchanged.</translation>
    </message>
    <message>
        <source>ShProt: None</source>
        <translation>No protection</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne leicht schützen</source>
        <translation>Protect skin tones slightly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne schützen</source>
        <translation>Protect skin tones</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne intensiv schützen</source>
        <translation>Protect skin tones intensively</translation>
    </message>
    <message>
        <source>ShProt: nur Hauttöne zulassen</source>
        <translation>Allow only skin tones</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel leicht schützen</source>
        <translation>Protect blue sky slightly</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel schützen</source>
        <translation>Protect blue sky</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel intensiv schützen</source>
        <translation>Protect blue sky intensively</translation>
    </message>
    <message>
        <source>ShProt: nur blauen Himmel zulassen</source>
        <translation>Allow only blue sky</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün leicht schützen</source>
        <translation>Protect organic green slightly</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün schützen</source>
        <translation>Protect organic green</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün intensiv schützen</source>
        <translation>Protect organic green intensively</translation>
    </message>
    <message>
        <source>ShProt: nur organisches Grün zulassen</source>
        <translation>Allow only organic green</translation>
    </message>
    <message>
        <source>ShProt: 25% Glatte B. minimal</source>
        <translation>25% smooth areas, minimal</translation>
    </message>
    <message>
        <source>ShProt: 50% Glatte B. minimal</source>
        <translation>50% smooth areas, minimal</translation>
    </message>
    <message>
        <source>ShProt: 75% Glatte B. minimal</source>
        <translation>75% smooth areas, minimal</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche minimal schützen</source>
        <translation>Protect smooth areas minimally</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche leicht schützen</source>
        <translation>Protect smooth areas slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche schützen</source>
        <translation>Protect smooth areas</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche stark schützen</source>
        <translation>Protect smooth areas strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche intensiv schützen</source>
        <translation>Protect smooth areas intensively</translation>
    </message>
    <message>
        <source>ShProt: Details leicht schützen</source>
        <translation>Protect details slightly</translation>
    </message>
    <message>
        <source>ShProt: Details schützen</source>
        <translation>Protect details</translation>
    </message>
    <message>
        <source>ShProt: Details stark schützen</source>
        <translation>Protect details strongly</translation>
    </message>
    <message>
        <source>ShProt: Farben leicht schützen</source>
        <translation>Protect colours slightly</translation>
    </message>
    <message>
        <source>ShProt: Farben schützen</source>
        <translation>Protect colours</translation>
    </message>
    <message>
        <source>ShProt: Farben intensiv schützen</source>
        <translation>Protect colours intensively</translation>
    </message>
    <message>
        <source>ShProt: Grautöne leicht schützen</source>
        <translation>Protect grey tones slightly</translation>
    </message>
    <message>
        <source>ShProt: Grautöne schützen</source>
        <translation>Protect grey tones</translation>
    </message>
    <message>
        <source>ShProt: Grautöne intensiv schützen</source>
        <translation>Protect grey tones intensively</translation>
    </message>
    <message>
        <source>ShProt: Schatten schützen</source>
        <translation>Protect shadows</translation>
    </message>
    <message>
        <source>ShProt: Mitteltöne schützen</source>
        <translation>Protect midtones</translation>
    </message>
    <message>
        <source>ShProt: Lichter schützen</source>
        <translation>Protect highlights</translation>
    </message>
    <message>
        <source>ShProt: Schatten + Lichter schützen</source>
        <translation>Protect shadows + highlights</translation>
    </message>
    <message>
        <source>ShProt: Zentrum leicht schützen</source>
        <translation>Protect centre slightly</translation>
    </message>
    <message>
        <source>ShProt: Zentrum schützen</source>
        <translation>Protect centre</translation>
    </message>
    <message>
        <source>ShProt: Zentrum intensiv schützen</source>
        <translation>Protect centre intensively</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche leicht schützen</source>
        <translation>Protect edges slightly</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche schützen</source>
        <translation>Protect edges</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche intensiv schützen</source>
        <translation>Protect edges intensively</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand leicht schützen</source>
        <translation>Protect top edge slightly</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand schützen</source>
        <translation>Protect top edge</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand intensiv schützen</source>
        <translation>Protect top edge intensively</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand leicht schützen</source>
        <translation>Protect bottom edge slightly</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand schützen</source>
        <translation>Protect bottom edge</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand intensiv schützen</source>
        <translation>Protect bottom edge intensively</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand leicht schützen</source>
        <translation>Protect left edge slightly</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand schützen</source>
        <translation>Protect left edge</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand intensiv schützen</source>
        <translation>Protect left edge intensively</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand leicht schützen</source>
        <translation>Protect right edge slightly</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand schützen</source>
        <translation>Protect right edge</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand intensiv schützen</source>
        <translation>Protect right edge intensively</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne leicht schützen</source>
        <translation>Protect smooth areas + skin tones slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne schützen</source>
        <translation>Protect smooth areas + skin tones</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne stark schützen</source>
        <translation>Protect smooth areas + skin tones strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau leicht schützen</source>
        <translation>Protect smooth areas + sky blue slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau schützen</source>
        <translation>Protect smooth areas + sky blue</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau stark schützen</source>
        <translation>Protect smooth areas + sky blue strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün leicht schützen</source>
        <translation>Protect smooth areas + organic green slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün schützen</source>
        <translation>Protect smooth areas + organic green</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün stark schützen</source>
        <translation>Protect smooth areas + organic green strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum leicht schützen</source>
        <translation>Protect smooth areas + centre slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum schützen</source>
        <translation>Protect smooth areas + centre</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum stark schützen</source>
        <translation>Protect smooth areas + centre strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche leicht schützen</source>
        <translation>Protect smooth areas + edges slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche schützen</source>
        <translation>Protect smooth areas + edges</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche stark schützen</source>
        <translation>Protect smooth areas + edges strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten leicht schützen</source>
        <translation>Protect smooth areas + shadows slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten schützen</source>
        <translation>Protect smooth areas + shadows</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten stark schützen</source>
        <translation>Protect smooth areas + shadows strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter leicht schützen</source>
        <translation>Protect smooth areas + highlights slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter schützen</source>
        <translation>Protect smooth areas + highlights</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter stark schützen</source>
        <translation>Protect smooth areas + highlights strongly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details leicht schützen</source>
        <translation>Protect smooth areas + details slightly</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details schützen</source>
        <translation>Protect smooth areas + details</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details stark schützen</source>
        <translation>Protect smooth areas + details strongly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau leicht schützen</source>
        <translation>Protect skin tones + sky blue slightly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau schützen</source>
        <translation>Protect skin tones + sky blue</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau stark schützen</source>
        <translation>Protect skin tones + sky blue strongly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün leicht schützen</source>
        <translation>Protect skin tones + organic green slightly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün schützen</source>
        <translation>Protect skin tones + organic green</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün stark schützen</source>
        <translation>Protect skin tones + organic green strongly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum leicht schützen</source>
        <translation>Protect skin tones + centre slightly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum schützen</source>
        <translation>Protect skin tones + centre</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum stark schützen</source>
        <translation>Protect skin tones + centre strongly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche leicht schützen</source>
        <translation>Protect skin tones + edges slightly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche schützen</source>
        <translation>Protect skin tones + edges</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche stark schützen</source>
        <translation>Protect skin tones + edges strongly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten leicht schützen</source>
        <translation>Protect skin tones + shadows slightly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten schützen</source>
        <translation>Protect skin tones + shadows</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten stark schützen</source>
        <translation>Protect skin tones + shadows strongly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter leicht schützen</source>
        <translation>Protect skin tones + highlights slightly</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter schützen</source>
        <translation>Protect skin tones + highlights</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter stark schützen</source>
        <translation>Protect skin tones + highlights strongly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün leicht schützen</source>
        <translation>Protect sky blue + organic green slightly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün schützen</source>
        <translation>Protect sky blue + organic green</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün stark schützen</source>
        <translation>Protect sky blue + organic green strongly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten leicht schützen</source>
        <translation>Protect sky blue + shadows slightly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten schützen</source>
        <translation>Protect sky blue + shadows</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten stark schützen</source>
        <translation>Protect sky blue + shadows strongly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter leicht schützen</source>
        <translation>Protect sky blue + highlights slightly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter schützen</source>
        <translation>Protect sky blue + highlights</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter stark schützen</source>
        <translation>Protect sky blue + highlights strongly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details leicht schützen</source>
        <translation>Protect sky blue + details slightly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details schützen</source>
        <translation>Protect sky blue + details</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details stark schützen</source>
        <translation>Protect sky blue + details strongly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben leicht schützen</source>
        <translation>Protect sky blue + top slightly</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben schützen</source>
        <translation>Protect sky blue + top</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben stark schützen</source>
        <translation>Protect sky blue + top strongly</translation>
    </message>
    <message>
        <source>LUT not loadable headline</source>
        <translation>LUT cannot be loaded</translation>
    </message>
    <message>
        <source>LUT message not loadable text</source>
        <translation>The LUT file cannot be loaded.</translation>
    </message>
    <message>
        <source>LUT message lut file loaded: %1</source>
        <translation>LUT file: %1</translation>
    </message>
    <message>
        <source>LUT message size found: %1</source>
        <translation>Size found: %1</translation>
    </message>
    <message>
        <source>LUT message allowed from 2 to %1</source>
        <translation>Sizes from 2 to %1 are allowed.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360 degree panorama mode</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung</source>
        <translation>Ambient light activation</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung Text</source>
        <translation>The ambient light only works with at least one active mask layer of the local adjustments. Please create a mask in the local adjustments.</translation>
    </message>
    <message>
        <source>Ambient Light: Homogen</source>
        <translation>Ambient light: uniform</translation>
    </message>
    <message>
        <source>Ambient Light: Inaktiv</source>
        <translation>Ambient light: off</translation>
    </message>
    <message>
        <source>Ambient Light: Konturiert</source>
        <translation>Ambient light: contoured</translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation>Exposure filters</translation>
    </message>
    <message>
        <source>ColorModule Title</source>
        <translation>Colour module</translation>
    </message>
    <message>
        <source>ColorModule öffnen</source>
        <translation>Open colour module</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Colour filters</translation>
    </message>
    <message>
        <source>Farbtonung aktiv</source>
        <translation>Colour toning on</translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Focus Peaking</source>
        <translation>Focus peaking</translation>
    </message>
    <message>
        <source>Focus-Peaking Title</source>
        <translation>Focus peaking</translation>
    </message>
    <message>
        <source>Focus-Peaking aktiv</source>
        <translation>Focus peaking on</translation>
    </message>
    <message>
        <source>Fotofilm aktiv</source>
        <translation>Film type on</translation>
    </message>
    <message>
        <source>Fraktales Korn aktiv</source>
        <translation>Fractal grain on</translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation>Geometry filters</translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation>Smoothing filters</translation>
    </message>
    <message>
        <source>HSL Blend: HSL Belichtung</source>
        <translation>HSL blend: HSL exposure</translation>
    </message>
    <message>
        <source>HSL Blend: HSV Belichtung</source>
        <translation>HSL blend: HSV exposure</translation>
    </message>
    <message>
        <source>HSL Blend: Luma</source>
        <translation>HSL blend: luma</translation>
    </message>
    <message>
        <source>HSL Blend: RGB gleichmäßig</source>
        <translation>HSL blend: RGB uniform</translation>
    </message>
    <message>
        <source>Informations-Assistent</source>
        <translation>Information assistant</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation>Edge filters</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Open correction window</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Scratches/sensor dust</translation>
    </message>
    <message>
        <source>LUT aktiv</source>
        <translation>LUT on</translation>
    </message>
    <message>
        <source>Lokale Anpassungen öffnen</source>
        <translation>Open local adjustments</translation>
    </message>
    <message>
        <source>Luminanz-Blending</source>
        <translation>Luminance blending</translation>
    </message>
    <message>
        <source>Masken Filter</source>
        <translation>Mask filters</translation>
    </message>
    <message>
        <source>Natürliches Korn aktiv</source>
        <translation>Natural grain on</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktiv</source>
        <translation>Optimisation assistant on</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Post-processing filters</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Sharpness threshold</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tone mapping</translation>
    </message>
    <message>
        <source>Tooltip CopyToOriginalButton</source>
        <translation>Copy the result into the exposures of the series and switch all effects off</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking Reset</source>
        <translation>Switch focus peaking off and reset it</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking SaveMask</source>
        <translation>Save the sharpness mask as an image</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking TransferMask</source>
        <translation>Hand the sharpness mask to the local adjustments</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Combobox</source>
        <translation>Method by which the luminance is blended back</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Reset</source>
        <translation>Reset luminance blending</translation>
    </message>
    <message>
        <source>Tooltip PP Effekt Suchfilter</source>
        <translation>Search filters by name</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Show the filter&apos;s radius in the preview</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Active</source>
        <translation>Switch the ambient light on or off</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Combobox</source>
        <translation>Kind of ambient light</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Reset</source>
        <translation>Reset the ambient light</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 0 aktivieren</source>
        <translation>Show all filters</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 1 aktivieren</source>
        <translation>Show only the most important filters</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 2 aktivieren</source>
        <translation>Show only filters of the second importance</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 3 aktivieren</source>
        <translation>Show only filters of the third importance</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 0 aktivieren</source>
        <translation>Show all tone mapping methods</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 1 aktivieren</source>
        <translation>Show the most important tone mapping methods</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 2 aktivieren</source>
        <translation>Show further tone mapping methods</translation>
    </message>
    <message>
        <source>Virtual Detail aktiv</source>
        <translation>Virtual Detail on</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Softness</translation>
    </message>
    <message>
        <source>X Color aktiv</source>
        <translation>X Color on</translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation>activate all</translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation>deactivate all</translation>
    </message>
    <message>
        <source>copy2original</source>
        <translation>Copy to original</translation>
    </message>
    <message>
        <source>keine Sonderfunktionen aktiv</source>
        <translation>no special functions on</translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation>Artistic filters</translation>
    </message>
    <message>
        <source>lokale Anpassungen</source>
        <translation>Local adjustments</translation>
    </message>
    <message>
        <source>nur 360-Grad-taugliche Filter</source>
        <translation>only filters suited to 360 degree panoramas</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Filters treat the image as a 360 degree panorama: the right edge joins the left</translation>
    </message>
    <message>
        <source>tooltip ColorModule</source>
        <translation>Change colours selectively</translation>
    </message>
    <message>
        <source>tooltip ColorModule an/aus</source>
        <translation>Switch the colour module&apos;s result on or off</translation>
    </message>
    <message>
        <source>tooltip ColorModule Öffnen</source>
        <translation>Open the colour module</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Edit the filters and the filter stack</translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Finish the picture with film, grain, toning and detail</translation>
    </message>
    <message>
        <source>tooltip Focus-Peaking Area</source>
        <translation>Mark the sharp parts of the picture</translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Button</source>
        <translation>Switch focus peaking on or off</translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Histogramm Label</source>
        <translation>Distribution of edge strengths; the part above the threshold is tinted</translation>
    </message>
    <message>
        <source>tooltip FocusPeakingValue Slider</source>
        <translation>Edge strength from which a part counts as sharp</translation>
    </message>
    <message>
        <source>tooltip HSL Blend Slider</source>
        <translation>Strength with which the original picture is blended back</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Button</source>
        <translation>Go to the colour toning</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Clear Button</source>
        <translation>Switch colour toning off</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Button</source>
        <translation>Go to the film type</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Clear Button</source>
        <translation>Switch the film type off</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Button</source>
        <translation>Go to focus peaking</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Clear Button</source>
        <translation>Switch focus peaking off</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Button</source>
        <translation>Go to the natural grain</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Clear Button</source>
        <translation>Switch the natural grain off</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Button</source>
        <translation>Go to the fractal grain</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Clear Button</source>
        <translation>Switch the fractal grain off</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Button</source>
        <translation>Go to luminance blending</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Clear Button</source>
        <translation>Switch luminance blending off</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Button</source>
        <translation>Go to the LUT</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Clear Button</source>
        <translation>Switch the LUT off</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Button</source>
        <translation>Go to the optimisation assistant</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Clear Button</source>
        <translation>Switch all optimisations off</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Button</source>
        <translation>Go to Virtual Detail</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Clear Button</source>
        <translation>Switch Virtual Detail off</translation>
    </message>
    <message>
        <source>tooltip Informations-Assistent</source>
        <translation>Shows which finishing effects are on</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Remove scratches and sensor spots</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Retouch scratches and sensor dust</translation>
    </message>
    <message>
        <source>tooltip Luminanz-Blending</source>
        <translation>Blend the picture before the filters back by luminance</translation>
    </message>
    <message>
        <source>tooltip Post-Processing Filter groupBox</source>
        <translation>Available filters; a double click adds a filter to the stack</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter</source>
        <translation>Edit parts of the picture selectively</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Optimizer an/aus</source>
        <translation>Apply the local adjustments before the optimisation</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferImage Button</source>
        <translation>Hand the current picture to the local adjustments</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferMask Button</source>
        <translation>Hand the current picture as a mask to the local adjustments</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter an/aus</source>
        <translation>Switch the local adjustments on or off</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Öffnen</source>
        <translation>Open the local adjustments</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Intensity Slider</source>
        <translation>Strength of the ambient light</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Softness Slider</source>
        <translation>Softness of the ambient light</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Switch the corrections on or off</translation>
    </message>
    <message>
        <source>tooltip Tonemapping groupBox</source>
        <translation>Available tone mapping methods</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>How strongly the colour toning acts on the picture.</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Saturation of the tone colour: low gives a delicate, high a strong toning.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Hue of the toning on the colour wheel; its complement lies opposite.</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation>Colour tones</translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Tones the picture with a colour and its complement.</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Switch the colour toning off and reset it.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Toning 1: evenly over all brightnesses.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Toning 2: stresses the shadows.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Toning 3: stresses the highlights.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Toning 4: stresses the midtones.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Toning 5: complement in the shadows, colour in the highlights.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Toning 6: complement in the deep shadows, colour in the bright highlights.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Toning 7: soft transition from the complement to the colour.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Toning 8: complement at both ends, colour in the midtones.</translation>
    </message>
    <message>
        <source>ColorTones: Bereiche schützen</source>
        <translation>Colour tones: protect areas</translation>
    </message>
    <message>
        <source>Tooltip ColorTonesProtect Combobox</source>
        <translation>Areas that the colour toning spares.</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Film type</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>Apply no film type.</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Shows the picture with every film type to choose from.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Film type whose look the whole picture takes on.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Apply the film type before the filters (pressed) or after them.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Apply the film type after the filters.</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>How strongly the film type acts.</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Graininess</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Strength of the film type&apos;s grain.</translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation>Film grain</translation>
    </message>
    <message>
        <source>tooltip Natural Grain Engine</source>
        <translation>Lays natural or fractal film grain over the picture.</translation>
    </message>
    <message>
        <source>Tooltip GrainQuality ComboBox</source>
        <translation>Number of grain passes: coarse, balanced or fine.</translation>
    </message>
    <message>
        <source>GrainQuality 1 - körnig</source>
        <translation>Grain quality 1 - coarse</translation>
    </message>
    <message>
        <source>GrainQuality 2 - ausgewogen</source>
        <translation>Grain quality 2 - balanced</translation>
    </message>
    <message>
        <source>GrainQuality 3 - fein</source>
        <translation>Grain quality 3 - fine</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>HSV</source>
        <translation>HSV</translation>
    </message>
    <message>
        <source>HSL</source>
        <translation>HSL</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace RGB</source>
        <translation>Grain in the red, green and blue channels.</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSV</source>
        <translation>Grain in the HSV colour space.</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSL</source>
        <translation>Grain in the HSL colour space.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Reset</source>
        <translation>Switch the natural film grain off and reset it.</translation>
    </message>
    <message>
        <source>Natürliches Filmkorn</source>
        <translation>Natural film grain</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain</source>
        <translation>Switch the natural film grain on or off.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Random</source>
        <translation>Roll a new grain pattern.</translation>
    </message>
    <message>
        <source>Tooltip GrainAnalogProtect Combobox</source>
        <translation>Areas that the natural film grain spares.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Formbutton</source>
        <translation>Shape of the grains.</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Iso Slider</source>
        <translation>Film speed: higher values give stronger grain.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Size Slider</source>
        <translation>Size of the grains.</translation>
    </message>
    <message>
        <source>Wirkungsbereich</source>
        <translation>Area of effect</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton vollständig</source>
        <translation>Grain over the whole picture.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter</source>
        <translation>Grain in the highlights only.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton schatten</source>
        <translation>Grain in the shadows only.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter+schatten</source>
        <translation>Grain in the highlights and shadows.</translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain Reset</source>
        <translation>Switch the fractal film grain off and reset it.</translation>
    </message>
    <message>
        <source>Fraktales Filmkorn</source>
        <translation>Fractal film grain</translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain</source>
        <translation>Switch the fractal film grain on or off.</translation>
    </message>
    <message>
        <source>Tooltip GrainFraktalProtect Combobox</source>
        <translation>Areas that the fractal film grain spares.</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iso Slider</source>
        <translation>Film speed of the fractal grain.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iteration Slider</source>
        <translation>Fineness of the fractal grain.</translation>
    </message>
    <message>
        <source>VD Preset: Benutzer</source>
        <translation>VD preset: user</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Gering</source>
        <translation>VD preset: landscape - low</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Stark</source>
        <translation>VD preset: landscape - strong</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Intensiv</source>
        <translation>VD preset: landscape - intense</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Berge</source>
        <translation>VD preset: landscape - mountains</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Blumen</source>
        <translation>VD preset: landscape - flowers</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Tropisch</source>
        <translation>VD preset: landscape - tropical</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Gering</source>
        <translation>VD preset: architecture - low</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Stark</source>
        <translation>VD preset: architecture - strong</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Intensiv</source>
        <translation>VD preset: architecture - intense</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Beton</source>
        <translation>VD preset: architecture - mostly concrete</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Holz</source>
        <translation>VD preset: architecture - mostly wood</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Gering</source>
        <translation>VD preset: portrait - low</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Stark</source>
        <translation>VD preset: portrait - strong</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Intensiv</source>
        <translation>VD preset: portrait - intense</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Haustiere</source>
        <translation>VD preset: portrait - pets</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Wildtiere</source>
        <translation>VD preset: portrait - wildlife</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Gering</source>
        <translation>VD preset: technology - low</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Stark</source>
        <translation>VD preset: technology - strong</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Intensiv</source>
        <translation>VD preset: technology - intense</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Gering</source>
        <translation>VD preset: documents - low</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Stark</source>
        <translation>VD preset: documents - strong</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Intensiv</source>
        <translation>VD preset: documents - intense</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - vergilbtes Papier</source>
        <translation>VD preset: documents - yellowed paper</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - altes Dokument</source>
        <translation>VD preset: documents - old document</translation>
    </message>
    <message>
        <source>VD Type01 Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>VD Type02 Landscape</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>VD Type03 Technic</source>
        <translation>Technology</translation>
    </message>
    <message>
        <source>VD Type04 Animal</source>
        <translation>Animals</translation>
    </message>
    <message>
        <source>VD Type05 Architecture</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>VD Type06 Flower</source>
        <translation>Flowers</translation>
    </message>
    <message>
        <source>VD Type07 Mountain</source>
        <translation>Mountains</translation>
    </message>
    <message>
        <source>VD Type08 Dokument</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Virtual Detail</source>
        <translation>Virtual Detail</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Area</source>
        <translation>Adds fine synthetic structure to the picture by material.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail Reset</source>
        <translation>Switch Virtual Detail off and reset it.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail ComboBox</source>
        <translation>Presets for material, strength and colour tones.</translation>
    </message>
    <message>
        <source>Tooltip VD Material Button</source>
        <translation>Switches the structure for this material on or off.</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Strength Slider</source>
        <translation>Strength of the synthetic structure.</translation>
    </message>
    <message>
        <source>VD: Bereiche schützen</source>
        <translation>VD: protect areas</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetailProtect Combobox</source>
        <translation>Areas that Virtual Detail spares.</translation>
    </message>
    <message>
        <source>VD: Farbtone maskieren</source>
        <translation>VD: mask colour tones</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Grey Slider</source>
        <translation>Structure in grey areas.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Red Slider</source>
        <translation>Structure in red areas.</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Yellow Slider</source>
        <translation>Structure in yellow areas.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Green Slider</source>
        <translation>Structure in green areas.</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Cyan Slider</source>
        <translation>Structure in cyan areas.</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Blue Slider</source>
        <translation>Structure in blue areas.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Purple Slider</source>
        <translation>Structure in violet areas.</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Finish editing and send the result back to Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Finish editing and send the result back to Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Finish editing and send the result back to Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Quit without sending a result back</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>No colour filter (neutral)</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Red filter: dark sky, light skin tones</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orange filter: stronger sky, soft skin</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Yellow filter: slightly darker sky</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Green filter: lighter foliage</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyan filter: lighter water and sky</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blue filter: light sky, more haze</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Purple filter</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Greyscale conversion</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Reset the colour filter</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Hue of the colour filter for the greyscale conversion</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Strength of the colour filter for the greyscale conversion</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Daylight</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Tone mapping with the look of daylight</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Dusk</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Tone mapping with the look of dusk</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Night</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Tone mapping with the look of night</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Light effect</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>How the tone mapping renders light</translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation>Detail protection</translation>
    </message>
    <message>
        <source>tooltip TM Detailschutz Slider</source>
        <translation>Protection of detail at edges during tone mapping</translation>
    </message>
    <message>
        <source>Lupe</source>
        <translation>Magnifier</translation>
    </message>
    <message>
        <source>RadarWindow Button</source>
        <translation>Compare window</translation>
    </message>
    <message>
        <source>Tooltip RadarWindow Button</source>
        <translation>Show before and after in the compare window</translation>
    </message>
    <message>
        <source>tooltip Radar groupBox</source>
        <translation>Before and after under the mouse pointer; the shortcut holds the magnifier in place</translation>
    </message>
    <message>
        <source>Vergleichsansicht</source>
        <translation>Compare view</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>No structure detection</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Scene: landscape</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organic</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>blue sky</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>clouds/fog</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>other</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Scene: old town</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>sky</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>wood/stone</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>concrete/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Scene: beach</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>sand</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>water/sky</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>clouds/spray</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Scene: flowers</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>blossoms</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Scene: forest</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>green foliage</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>autumn leaves</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>sky/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Scene: desert</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>sand/stone</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Scene: snowy mountains</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>snow/clouds</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Weigh by sharpness</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>high sharpness</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>medium sharpness</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>low sharpness</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Weigh by brightness</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>highlights</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>midtones</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>shadows</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Weigh by colour</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>strong colour</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>normal colour</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>little colour</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Structure assistant</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Choose the scene type for the structure detection and weigh its content classes</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Show the detected structure</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Set all weights to 0</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Set all weights to 100 %</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Weight of this content class</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Smoothing of the detected structure</translation>
    </message>
    <message>
        <source>Farbfilter aktiv</source>
        <translation>Colour filter active</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>Selected filters</translation>
    </message>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>The selected filters are applied to the picture from top to bottom</translation>
    </message>
    <message>
        <source>alle gewählten Filter aktivieren</source>
        <translation>activate all selected filters</translation>
    </message>
    <message>
        <source>alle bis zum selektierten Filter einschalten</source>
        <translation>switch on all filters up to the selected one</translation>
    </message>
    <message>
        <source>nur selektierten Filter einschalten</source>
        <translation>switch on the selected filter only</translation>
    </message>
    <message>
        <source>alle gewählten Filter deaktivieren</source>
        <translation>deactivate all selected filters</translation>
    </message>
    <message>
        <source>globale Intensität</source>
        <translation>global intensity</translation>
    </message>
    <message>
        <source>tooltip PP Intensität Slider</source>
        <translation>Strength of all selected filters together</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>no parameters available</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget lumora VERSION_PRO</source>
        <translation>&lt;b&gt;Expert mode&lt;/b&gt;&lt;br&gt;Pick filters from the lists, stack them and set their parameters.&lt;br&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget RealtimeAnimMode</source>
        <translation>The play button of a slider plays it in real time; Esc stops.&lt;br&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget PanoramaMode</source>
        <translation>In 360 degree panorama mode the edges are computed seamlessly.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Titel Echtzeit-Wiedergabe</source>
        <translation>Real-time playback</translation>
    </message>
    <message>
        <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
        <translation>Real-time playback runs only in preview mode. Switch preview mode on?</translation>
    </message>
    <message>
        <source>Operator entfernen</source>
        <translation>Remove operator</translation>
    </message>
    <message>
        <source>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</source>
        <translation>Remove the operator &quot;%1&quot; from the list?</translation>
    </message>
    <message>
        <source>Alle Operatoren entfernen</source>
        <translation>Remove all operators</translation>
    </message>
    <message>
        <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
        <translation>Remove all operators from the list?</translation>
    </message>
    <message>
        <source>Preset Deckkraft verändert</source>
        <translation>Preset opacity changed</translation>
    </message>
    <message>
        <source>Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt.</source>
        <translation>You have changed the preset opacity. It is not reset automatically.</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSL</source>
        <translation>Colour space HSL</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSV</source>
        <translation>Colour space HSV</translation>
    </message>
    <message>
        <source>LUT Balance Lichter Überschrift</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>LUT Balance Schatten Überschrift</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>LUT Blackpoint</source>
        <translation>Black point</translation>
    </message>
    <message>
        <source>LUT Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>LUT Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>LUT Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>LUT Database</source>
        <translation>LUT database</translation>
    </message>
    <message>
        <source>LUT Export</source>
        <translation>Export LUT</translation>
    </message>
    <message>
        <source>LUT Export Hald</source>
        <translation>Export as Hald image</translation>
    </message>
    <message>
        <source>LUT Intensity</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>LUT Layermethod</source>
        <translation>Layer method</translation>
    </message>
    <message>
        <source>LUT Name create new</source>
        <translation>New LUT look</translation>
    </message>
    <message>
        <source>LUT Palette Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>LUT Palette Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>LUT Palette Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>LUT Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>LUT Title</source>
        <translation>LUT looks</translation>
    </message>
    <message>
        <source>LUT Whitepoint</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>LUT balance Areas</source>
        <translation>Colour balance</translation>
    </message>
    <message>
        <source>LUT balance Light blue</source>
        <translation>Highlights blue</translation>
    </message>
    <message>
        <source>LUT balance Light colortemp</source>
        <translation>Highlight colour temperature</translation>
    </message>
    <message>
        <source>LUT balance Light green</source>
        <translation>Highlights green</translation>
    </message>
    <message>
        <source>LUT balance Light red</source>
        <translation>Highlights red</translation>
    </message>
    <message>
        <source>LUT balance Shadow blue</source>
        <translation>Shadows blue</translation>
    </message>
    <message>
        <source>LUT balance Shadow colortemp</source>
        <translation>Shadow colour temperature</translation>
    </message>
    <message>
        <source>LUT balance Shadow green</source>
        <translation>Shadows green</translation>
    </message>
    <message>
        <source>LUT balance Shadow red</source>
        <translation>Shadows red</translation>
    </message>
    <message>
        <source>LUT balance black</source>
        <translation>Balance shadows</translation>
    </message>
    <message>
        <source>LUT balance blue</source>
        <translation>Balance blue</translation>
    </message>
    <message>
        <source>LUT balance colortemp</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>LUT balance green</source>
        <translation>Balance green</translation>
    </message>
    <message>
        <source>LUT balance hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>LUT balance light hue</source>
        <translation>Highlight hue</translation>
    </message>
    <message>
        <source>LUT balance red</source>
        <translation>Balance red</translation>
    </message>
    <message>
        <source>LUT balance shadow hue</source>
        <translation>Shadow hue</translation>
    </message>
    <message>
        <source>LUT balance white</source>
        <translation>Balance highlights</translation>
    </message>
    <message>
        <source>LUT colortone Areas</source>
        <translation>Colour tones</translation>
    </message>
    <message>
        <source>LUT colortone blue</source>
        <translation>Blue hue</translation>
    </message>
    <message>
        <source>LUT colortone blue Brightness</source>
        <translation>Blue brightness</translation>
    </message>
    <message>
        <source>LUT colortone blue Contrast</source>
        <translation>Blue contrast</translation>
    </message>
    <message>
        <source>LUT colortone blue Saturation</source>
        <translation>Blue saturation</translation>
    </message>
    <message>
        <source>LUT colortone cyan</source>
        <translation>Cyan hue</translation>
    </message>
    <message>
        <source>LUT colortone cyan Brightness</source>
        <translation>Cyan brightness</translation>
    </message>
    <message>
        <source>LUT colortone cyan Contrast</source>
        <translation>Cyan contrast</translation>
    </message>
    <message>
        <source>LUT colortone cyan Saturation</source>
        <translation>Cyan saturation</translation>
    </message>
    <message>
        <source>LUT colortone green</source>
        <translation>Green hue</translation>
    </message>
    <message>
        <source>LUT colortone green Brightness</source>
        <translation>Green brightness</translation>
    </message>
    <message>
        <source>LUT colortone green Contrast</source>
        <translation>Green contrast</translation>
    </message>
    <message>
        <source>LUT colortone green Saturation</source>
        <translation>Green saturation</translation>
    </message>
    <message>
        <source>LUT colortone purple</source>
        <translation>Purple hue</translation>
    </message>
    <message>
        <source>LUT colortone purple Brightness</source>
        <translation>Purple brightness</translation>
    </message>
    <message>
        <source>LUT colortone purple Contrast</source>
        <translation>Purple contrast</translation>
    </message>
    <message>
        <source>LUT colortone purple Saturation</source>
        <translation>Purple saturation</translation>
    </message>
    <message>
        <source>LUT colortone red</source>
        <translation>Red hue</translation>
    </message>
    <message>
        <source>LUT colortone red Brightness</source>
        <translation>Red brightness</translation>
    </message>
    <message>
        <source>LUT colortone red Contrast</source>
        <translation>Red contrast</translation>
    </message>
    <message>
        <source>LUT colortone red Saturation</source>
        <translation>Red saturation</translation>
    </message>
    <message>
        <source>LUT colortone yellow</source>
        <translation>Yellow hue</translation>
    </message>
    <message>
        <source>LUT colortone yellow Brightness</source>
        <translation>Yellow brightness</translation>
    </message>
    <message>
        <source>LUT colortone yellow Contrast</source>
        <translation>Yellow contrast</translation>
    </message>
    <message>
        <source>LUT colortone yellow Saturation</source>
        <translation>Yellow saturation</translation>
    </message>
    <message>
        <source>LUT from Image</source>
        <translation>LUT from image</translation>
    </message>
    <message>
        <source>LUT neu erstellen</source>
        <translation>Create new LUT</translation>
    </message>
    <message>
        <source>LUT parameter Areas</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>LUT protect Areas</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>LUT protect lights</source>
        <translation>Protect highlights</translation>
    </message>
    <message>
        <source>LUT protect mintones</source>
        <translation>Protect midtones</translation>
    </message>
    <message>
        <source>LUT protect organic</source>
        <translation>Protect foliage</translation>
    </message>
    <message>
        <source>LUT protect saturation</source>
        <translation>Protect saturation</translation>
    </message>
    <message>
        <source>LUT protect shadows</source>
        <translation>Protect shadows</translation>
    </message>
    <message>
        <source>LUT protect skin</source>
        <translation>Protect skin tones</translation>
    </message>
    <message>
        <source>LUT protect sky</source>
        <translation>Protect sky</translation>
    </message>
    <message>
        <source>LUT speichern</source>
        <translation>Save LUT</translation>
    </message>
    <message>
        <source>LUT-Datei</source>
        <translation>LUT file</translation>
    </message>
    <message>
        <source>LUT-Datei einladen</source>
        <translation>Load LUT file</translation>
    </message>
    <message>
        <source>My LUT style</source>
        <translation>My LUT look</translation>
    </message>
    <message>
        <source>Tooltip LUT Colortone Colorspace Combobox</source>
        <translation>Colour space in which the colour tones are changed</translation>
    </message>
    <message>
        <source>Tooltip LUT Layermethod Combobox</source>
        <translation>How the LUT result is blended with the image</translation>
    </message>
    <message>
        <source>Tooltip LUT Styles Combobox</source>
        <translation>LUT looks from the database</translation>
    </message>
    <message>
        <source>Wollen Sie einen neuen leeren LUT Fotostil erstellen und Ihre aktuellen Einstellungen verwerfen?</source>
        <translation>Do you want to create a new empty LUT look and discard your current settings?</translation>
    </message>
    <message>
        <source>tooltip Creaste new Lut</source>
        <translation>Create a new empty LUT</translation>
    </message>
    <message>
        <source>tooltip LUT Active Button</source>
        <translation>Switch the LUT on or off</translation>
    </message>
    <message>
        <source>tooltip LUT AddDatabase Button</source>
        <translation>Add the current LUT to the database</translation>
    </message>
    <message>
        <source>tooltip LUT Area</source>
        <translation>Colour looks through three-dimensional look-up tables (LUT)</translation>
    </message>
    <message>
        <source>tooltip LUT Blackpoint Slider</source>
        <translation>Adjusts: Black point</translation>
    </message>
    <message>
        <source>tooltip LUT Brightness Slider</source>
        <translation>Adjusts: Brightness</translation>
    </message>
    <message>
        <source>tooltip LUT Browser Button</source>
        <translation>Browse the LUT looks as previews</translation>
    </message>
    <message>
        <source>tooltip LUT Compression Slider</source>
        <translation>Adjusts: Compression</translation>
    </message>
    <message>
        <source>tooltip LUT Contrast Slider</source>
        <translation>Adjusts: Contrast</translation>
    </message>
    <message>
        <source>tooltip LUT DelDatabase Button</source>
        <translation>Remove the selected LUT from the database</translation>
    </message>
    <message>
        <source>tooltip LUT Image Label</source>
        <translation>Picture the LUT was made from</translation>
    </message>
    <message>
        <source>tooltip LUT Intensity Slider</source>
        <translation>Adjusts: Strength</translation>
    </message>
    <message>
        <source>tooltip LUT Layer Browser Button</source>
        <translation>Browse the layer methods as previews</translation>
    </message>
    <message>
        <source>tooltip LUT Next Image Button</source>
        <translation>Next picture</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Helligkeit Button</source>
        <translation>Show the colour tones&apos; brightness sliders</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Kontrast Button</source>
        <translation>Show the colour tones&apos; contrast sliders</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Sättigung Button</source>
        <translation>Show the colour tones&apos; saturation sliders</translation>
    </message>
    <message>
        <source>tooltip LUT Prev Image Button</source>
        <translation>Previous picture</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Balance Button</source>
        <translation>Reset the colour balance</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Button</source>
        <translation>Remove the LUT and reset everything</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Colortone Button</source>
        <translation>Reset the colour tones</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Parameter Button</source>
        <translation>Reset the parameters</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Protect Button</source>
        <translation>Reset the protection</translation>
    </message>
    <message>
        <source>tooltip LUT Saturation Slider</source>
        <translation>Adjusts: Saturation</translation>
    </message>
    <message>
        <source>tooltip LUT Save Button</source>
        <translation>Save the LUT as a .cube file</translation>
    </message>
    <message>
        <source>tooltip LUT Save Hald Button</source>
        <translation>Save the LUT as a Hald image</translation>
    </message>
    <message>
        <source>tooltip LUT SetDatabaseFolder Button</source>
        <translation>Choose the LUT database folder</translation>
    </message>
    <message>
        <source>tooltip LUT Size17 Button</source>
        <translation>LUT with 17 points per colour</translation>
    </message>
    <message>
        <source>tooltip LUT Size25 Button</source>
        <translation>LUT with 25 points per colour</translation>
    </message>
    <message>
        <source>tooltip LUT Size32 Button</source>
        <translation>LUT with 32 points per colour</translation>
    </message>
    <message>
        <source>tooltip LUT Size64 Button</source>
        <translation>LUT with 64 points per colour</translation>
    </message>
    <message>
        <source>tooltip LUT Type1 Button</source>
        <translation>LUT type 1: balanced</translation>
    </message>
    <message>
        <source>tooltip LUT Type2 Button</source>
        <translation>LUT type 2: true to colour</translation>
    </message>
    <message>
        <source>tooltip LUT Type3 Button</source>
        <translation>LUT type 3: strong</translation>
    </message>
    <message>
        <source>tooltip LUT Whitepoint Slider</source>
        <translation>Adjusts: White point</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light blue Slider</source>
        <translation>Adjusts: Highlights blue</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light colortemp Slider</source>
        <translation>Adjusts: Highlight colour temperature</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light green Slider</source>
        <translation>Adjusts: Highlights green</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light red Slider</source>
        <translation>Adjusts: Highlights red</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow blue Slider</source>
        <translation>Adjusts: Shadows blue</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow colortemp Slider</source>
        <translation>Adjusts: Shadow colour temperature</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow green Slider</source>
        <translation>Adjusts: Shadows green</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow red Slider</source>
        <translation>Adjusts: Shadows red</translation>
    </message>
    <message>
        <source>tooltip LUT balance black Slider</source>
        <translation>Adjusts: Balance shadows</translation>
    </message>
    <message>
        <source>tooltip LUT balance blue Slider</source>
        <translation>Adjusts: Balance blue</translation>
    </message>
    <message>
        <source>tooltip LUT balance button</source>
        <translation>Show the colour balance sliders</translation>
    </message>
    <message>
        <source>tooltip LUT balance colortemp Slider</source>
        <translation>Adjusts: Colour temperature</translation>
    </message>
    <message>
        <source>tooltip LUT balance green Slider</source>
        <translation>Adjusts: Balance green</translation>
    </message>
    <message>
        <source>tooltip LUT balance hue Slider</source>
        <translation>Adjusts: Hue</translation>
    </message>
    <message>
        <source>tooltip LUT balance light hue Slider</source>
        <translation>Adjusts: Highlight hue</translation>
    </message>
    <message>
        <source>tooltip LUT balance red Slider</source>
        <translation>Adjusts: Balance red</translation>
    </message>
    <message>
        <source>tooltip LUT balance shadow hue Slider</source>
        <translation>Adjusts: Shadow hue</translation>
    </message>
    <message>
        <source>tooltip LUT balance white Slider</source>
        <translation>Adjusts: Balance highlights</translation>
    </message>
    <message>
        <source>tooltip LUT colortone button</source>
        <translation>Show the colour tone sliders</translation>
    </message>
    <message>
        <source>tooltip LUT from Image</source>
        <translation>Make a LUT from a picture</translation>
    </message>
    <message>
        <source>tooltip LUT from file</source>
        <translation>Load a LUT from a .cube file</translation>
    </message>
    <message>
        <source>tooltip LUT parameter button</source>
        <translation>Show the parameter sliders</translation>
    </message>
    <message>
        <source>tooltip LUT protect button</source>
        <translation>Show the protection sliders</translation>
    </message>
    <message>
        <source>tooltip LUT protect lights Slider</source>
        <translation>Adjusts: Protect highlights</translation>
    </message>
    <message>
        <source>tooltip LUT protect midtones Slider</source>
        <translation>Protect the midtones from the LUT</translation>
    </message>
    <message>
        <source>tooltip LUT protect saturation Slider</source>
        <translation>Adjusts: Protect saturation</translation>
    </message>
    <message>
        <source>tooltip LUT protect shadows Slider</source>
        <translation>Adjusts: Protect shadows</translation>
    </message>
    <message>
        <source>tooltip LUT protect skin Slider</source>
        <translation>Adjusts: Protect skin tones</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky Slider</source>
        <translation>Adjusts: Protect sky</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky organic</source>
        <translation>Protect foliage tones from the LUT</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Slider</source>
        <translation>Adjusts: Red hue</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Saturation Slider</source>
        <translation>Adjusts: Red saturation</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Brightness Slider</source>
        <translation>Adjusts: Red brightness</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Contrast Slider</source>
        <translation>Adjusts: Red contrast</translation>
    </message>
    <message>
        <source>tooltip LUT balance yellow Slider</source>
        <translation>Shift the hue of the yellow tones</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Saturation Slider</source>
        <translation>Adjusts: Yellow saturation</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Brightness Slider</source>
        <translation>Adjusts: Yellow brightness</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Contrast Slider</source>
        <translation>Adjusts: Yellow contrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Slider</source>
        <translation>Adjusts: Green hue</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Saturation Slider</source>
        <translation>Adjusts: Green saturation</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Brightness Slider</source>
        <translation>Adjusts: Green brightness</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Contrast Slider</source>
        <translation>Adjusts: Green contrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Slider</source>
        <translation>Adjusts: Cyan hue</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Saturation Slider</source>
        <translation>Adjusts: Cyan saturation</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Brightness Slider</source>
        <translation>Adjusts: Cyan brightness</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Contrast Slider</source>
        <translation>Adjusts: Cyan contrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Slider</source>
        <translation>Adjusts: Blue hue</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Saturation Slider</source>
        <translation>Adjusts: Blue saturation</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Brightness Slider</source>
        <translation>Adjusts: Blue brightness</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Contrast Slider</source>
        <translation>Adjusts: Blue contrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Slider</source>
        <translation>Adjusts: Purple hue</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Saturation Slider</source>
        <translation>Adjusts: Purple saturation</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Brightness Slider</source>
        <translation>Adjusts: Purple brightness</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Contrast Slider</source>
        <translation>Adjusts: Purple contrast</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Paste geometries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Paste all geometries from the clipboard?</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Delete all geometries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Remove all geometries of this effect?</translation>
    </message>
    <message>
        <source>Hald-Bild Groesse</source>
        <translation>Hald image size</translation>
    </message>
    <message>
        <source>In welcher Groesse soll das Hald-Bild gespeichert werden?</source>
        <translation>In which size should the Hald image be saved?</translation>
    </message>
    <message>
        <source>25 Stuetzpunkte</source>
        <translation>25 grid points</translation>
    </message>
    <message>
        <source>64 Stuetzpunkte</source>
        <translation>64 grid points</translation>
    </message>
    <message>
        <source>256 Stuetzpunkte</source>
        <translation>256 grid points</translation>
    </message>
    <message>
        <source>LUT als Hald-Bild speichern</source>
        <translation>Save LUT as Hald image</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Load image</translation>
    </message>
    <message>
        <source>Hald Bild zu LUT kovertieren</source>
        <translation>Convert Hald image to LUT</translation>
    </message>
    <message>
        <source>Es wurde kein gueltiges Hald Bild gefunden.</source>
        <translation>No valid Hald image was found.</translation>
    </message>
    <message>
        <source>LUT from Hald-25</source>
        <translation>LUT from Hald-25</translation>
    </message>
    <message>
        <source>LUT from Hald-64</source>
        <translation>LUT from Hald-64</translation>
    </message>
    <message>
        <source>LUT from Hald-256</source>
        <translation>LUT from Hald-256</translation>
    </message>
    <message>
        <source>LUT nichts ausgewählt</source>
        <translation>No LUT selected</translation>
    </message>
    <message>
        <source>LUT Add Database Dialog</source>
        <translation>Add LUT to the database</translation>
    </message>
    <message>
        <source>LUT Enter Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Der Name darf weder Pfadtrenner (/ oder \) noch &quot;..&quot; enthalten.</source>
        <translation>The name must contain neither path separators (/ or \) nor &quot;..&quot;.</translation>
    </message>
    <message>
        <source>LUT Datenbank</source>
        <translation>LUT database</translation>
    </message>
    <message>
        <source>Ein LUT Stil dieses Namens ist bereits gespeichert. Wollen Sie ihn ersetzen?</source>
        <translation>A LUT style of this name is already stored. Do you want to replace it?</translation>
    </message>
    <message>
        <source>LUT Preset löschen</source>
        <translation>Delete LUT preset</translation>
    </message>
    <message>
        <source>LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?</source>
        <translation>Do you want to delete the selected preset?</translation>
    </message>
    <message>
        <source>LUT Datenbank-Pfad auswählen</source>
        <translation>Choose the LUT database folder</translation>
    </message>
    <message>
        <source>Pfad gesetzt</source>
        <translation>Path set</translation>
    </message>
    <message>
        <source>Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien (.cube) importiert.</source>
        <translation>The LUT database path has been set. %1 LUT files (.cube) were found.</translation>
    </message>
    <message>
        <source>My LUT Savename</source>
        <translation>My LUT</translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Überschrift</source>
        <translation>LUT from the image difference</translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Inhalt</source>
        <translation>Everything the current post-processing does to the picture is turned into one LUT.</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Dateiname LUT from Difference</source>
        <translation>LUT from difference</translation>
    </message>
    <message>
        <source>kein LUT vorhanden</source>
        <translation>No LUT available</translation>
    </message>
    <message>
        <source>Es sind keine LUT Stile gespeichert.</source>
        <translation>No LUT styles are stored.</translation>
    </message>
    <message>
        <source>LUT Browser</source>
        <translation>LUT browser</translation>
    </message>
    <message>
        <source>LUT Browser trotz Verlust der aktuellen Einstellungen starten?</source>
        <translation>Start the LUT browser although the current settings will be lost?</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Title:</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Progress</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>An error has occurred: read the log or continue</translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>RAW-Entwicklung lumora</source>
        <translation>RAW Development</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>Choose the subject of the shots</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Landscape</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Night shot</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Old vaults</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Interior</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Plants</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Water</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Scaling</translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Set the size of the developed RAW images</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Image area as a percentage of the original size</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>1st-order B-spline</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>Bilinear</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>Cubic B-spline</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>Cubic</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>Sinc filter</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Interpolation method used for scaling</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation>Colour Space</translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Convert the RAW images to another colour space</translation>
    </message>
    <message>
        <source>Colorspace sRGB</source>
        <translation>sRGB</translation>
    </message>
    <message>
        <source>Colorspace Adobe RGB</source>
        <translation>Adobe RGB</translation>
    </message>
    <message>
        <source>Colorspace ProPhoto RGB</source>
        <translation>ProPhoto RGB</translation>
    </message>
    <message>
        <source>Colorspace Apple RGB</source>
        <translation>Apple RGB</translation>
    </message>
    <message>
        <source>Colorspace Best RGB</source>
        <translation>Best RGB</translation>
    </message>
    <message>
        <source>Colorspace Wide Gamut RGB</source>
        <translation>Wide Gamut RGB</translation>
    </message>
    <message>
        <source>Colorspace Colormatch RGB</source>
        <translation>Colormatch RGB</translation>
    </message>
    <message>
        <source>Colorspace NTSC RGB</source>
        <translation>NTSC RGB</translation>
    </message>
    <message>
        <source>Colorspace PAL/SECAM RGB</source>
        <translation>PAL/SECAM RGB</translation>
    </message>
    <message>
        <source>Colorspace Beta RGB</source>
        <translation>Beta RGB</translation>
    </message>
    <message>
        <source>Colorspace Bruce RGB</source>
        <translation>Bruce RGB</translation>
    </message>
    <message>
        <source>Colorspace CIE RGB</source>
        <translation>CIE RGB</translation>
    </message>
    <message>
        <source>Colorspace Don RGB 4</source>
        <translation>Don RGB 4</translation>
    </message>
    <message>
        <source>Colorspace ECI RGB</source>
        <translation>ECI RGB</translation>
    </message>
    <message>
        <source>Colorspace Ekta Space PS5</source>
        <translation>Ekta Space PS5</translation>
    </message>
    <message>
        <source>Colorspace SMPTE-C RGB</source>
        <translation>SMPTE-C RGB</translation>
    </message>
    <message>
        <source>Colorspace sRGB-D65</source>
        <translation>sRGB-D65</translation>
    </message>
    <message>
        <source>Colorspace Adobe RGB-D65</source>
        <translation>Adobe RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace Apple RGB-D65</source>
        <translation>Apple RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace Bruce RGB-D65</source>
        <translation>Bruce RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace PAL/SECAM RGB-D65</source>
        <translation>PAL/SECAM RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace SMPTE-C RGB-D65</source>
        <translation>SMPTE-C RGB-D65</translation>
    </message>
    <message>
        <source>Colorspace NTSC RGB-C</source>
        <translation>NTSC RGB-C</translation>
    </message>
    <message>
        <source>Colorspace CIE RGB-E</source>
        <translation>CIE RGB-E</translation>
    </message>
    <message>
        <source>RAW Farbraum</source>
        <translation>Target colour space of the RAW development</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>White Balance</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Set the white balance of the RAW images</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Choose the light source of the shot</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation>Candlelight</translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation>Light bulb 60 W</translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation>Light bulb 100 W</translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation>Light bulb 200 W</translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation>Halogen lamp</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation>Fluorescent lamp</translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation>Morning/evening sun</translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation>Mid-morning/afternoon sun</translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation>Midday sun</translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation>Overcast sky</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Fog</translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation>Blue sky (shade)</translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation>North skylight</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Colour Temperature</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Colour temperature of the light source in kelvin</translation>
    </message>
    <message>
        <source>RAW-Optionen</source>
        <translation>RAW Options</translation>
    </message>
    <message>
        <source>RAW Optionen Groupbox</source>
        <translation>Options for reading the RAW files</translation>
    </message>
    <message>
        <source>automatische Farb-Normalisierung</source>
        <translation>Automatic colour normalisation</translation>
    </message>
    <message>
        <source>tooltip RAW auto-Normalize </source>
        <translation>Automatically stretch the colours of the RAW images to the full tonal range</translation>
    </message>
    <message>
        <source>Kameradislay Anpassung</source>
        <translation>Match camera display</translation>
    </message>
    <message>
        <source>tooltip RAW ajpgprvlum</source>
        <translation>Match brightness and colours to the camera&apos;s embedded preview</translation>
    </message>
    <message>
        <source>automatische Optimieren</source>
        <translation>Auto optimise</translation>
    </message>
    <message>
        <source>tooltip RAW auto-Optimize </source>
        <translation>Automatically optimise the exposure of the RAW images when loading</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation>Automatic rotation</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Rotate images automatically by their EXIF orientation</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Noise Reduction</translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Reduce the noise of the RAW images</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Normal quality</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Normal-quality noise reduction, fast</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>High quality</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>High-quality noise reduction, slower</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Ultra quality</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>Highest-quality noise reduction, slowest</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>Sharpness of the noise-reduced image</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation>Stronger noise reduction for dark images</translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Reduce noise more strongly in the darker images of the bracket</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation>Correct hot pixels</translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Remove single bright defective sensor pixels</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation>Exposure Optimisation</translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Optimise the exposure of the images when loading</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation>Optimise exposure</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Even out the exposure of the single images</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation>Optimise colours in dark areas</translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Remove colour casts in dark areas</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation>Recover highlight detail</translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Bring back detail in bright areas of the image</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation>Use original sensor data (RAW)</translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Use the unprocessed sensor data of the RAW file for the optimisation</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Align the images of the exposure bracket with each other</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Fast</translation>
    </message>
    <message>
        <source>Qualität ultra PLUS</source>
        <translation>Ultra PLUS quality</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Fast alignment with low precision</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Normal-quality alignment</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Precise alignment, slower</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>Very precise alignment, long calculation time</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra plus</source>
        <translation>Highest alignment precision, very long calculation time</translation>
    </message>
    <message>
        <source>MTB Size 2</source>
        <translation>MTB size 2</translation>
    </message>
    <message>
        <source>MTB Size 4</source>
        <translation>MTB size 4</translation>
    </message>
    <message>
        <source>MTB Size 6</source>
        <translation>MTB size 6</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtung MTBsize</source>
        <translation>Block size of the median threshold bitmaps used for alignment</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation>Crop aligned images automatically</translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Automatically crop empty borders after alignment</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>No interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Linear interpolation</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Quadratic interpolation</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Cubic interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>S-curve interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>Quadratic S-curve interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>Cubic S-curve interpolation</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation to reduce alignment artefacts</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation>Correct shift</translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Compensate horizontal and vertical shift between the shots</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation>Correct camera rotation</translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Compensate camera rotation between the shots</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation>Correct camera zoom</translation>
    </message>
    <message>
        <source>RAW Align Zoom</source>
        <translation>Compensate a change of focal length or distance between the shots</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation>Correct movement/ shear/ rotation</translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Compensate movement, shear and rotation of separate image areas</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation>Correct micro-detail</translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Compensate the finest differences at pixel level</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>Alignment precision</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation>Search radius</translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>Largest shift searched for, in pixels</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation>Use genetic algorithm</translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Search for the alignment with a genetic algorithm: more precise but slower</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>De-ghosting</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Remove ghosts caused by moving subjects</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Use local MTB</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Detect ghosts with local median threshold bitmaps</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landscape/sky</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Streets/buildings</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>People/animals</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sports cars/fire</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Subject for the local ghost detection</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Strength of the de-ghosting</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Sharpness of the edges of corrected areas</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>For panoramas: also correct ghosts at the image borders</translation>
    </message>
    <message>
        <source>Verläufe</source>
        <translation>Gradients</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton1</source>
        <translation>Gradient 1</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton2</source>
        <translation>Gradient 2</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton3</source>
        <translation>Gradient 3</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton4</source>
        <translation>Gradient 4</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton5</source>
        <translation>Gradient 5</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton6</source>
        <translation>Gradient 6</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton7</source>
        <translation>Gradient 7</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton8</source>
        <translation>Gradient 8</translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation>Gradient size</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>RAW DeGhost Gradient Slider</source>
        <translation>Size of the gradient</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation>Gradient minimum</translation>
    </message>
    <message>
        <source>RAW DeGhost GradientMinimum Slider</source>
        <translation>Lowest value of the gradient</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Reset to defaults</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Always show this window</translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Show this window every time an exposure bracket is loaded</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Apply and load the images</translation>
    </message>
    <message>
        <source>Achtung: Lange Berechnungszeit</source>
        <translation>Warning: long calculation time</translation>
    </message>
    <message>
        <source>Alignmentmodus ultra führt zu sehr langen Berechnnungszeiten.</source>
        <translation>Ultra alignment mode leads to very long calculation times.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumora Topic</source>
        <translation>&lt;h3&gt;Load Options&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumora</source>
        <translation>&lt;p&gt;Set how the images of the exposure bracket are loaded: size, colour space, white balance and the RAW development options. Confirm with the green button.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow AllowScaling</source>
        <translation>&lt;p&gt;Scaling reduces large RAW images while loading and so shortens the calculation time.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow Exif-Orientation</source>
        <translation>&lt;p&gt;With automatic rotation, portrait-format shots are turned upright by their EXIF orientation.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HDRRawformatWindow</name>
    <message>
        <source>Rawformat Window Title</source>
        <translation>Supported RAW Formats</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Manufacturer:</translation>
    </message>
    <message>
        <source>Tooltip Hersteller wählen</source>
        <translation>Show the cameras of one manufacturer only</translation>
    </message>
    <message>
        <source>alle Hersteller</source>
        <translation>All manufacturers</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>Open in Browser</translation>
    </message>
    <message>
        <source>Tooltip Rawformat im Browser öffnen</source>
        <translation>Open the camera list in the web browser</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Rawformat Window verlassen</source>
        <translation>Close the window</translation>
    </message>
    <message>
        <source>Rawformat Title</source>
        <translation>Supported Cameras</translation>
    </message>
    <message>
        <source>Suchfilter</source>
        <translation>Search filter</translation>
    </message>
</context>
<context>
    <name>HDRSlider</name>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
</context>
<context>
    <name>HDRStatisticWindow</name>
    <message>
        <source>Statistic Window Title</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Close the statistics window</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel, %3 Megapixel; höchstens %4 Megapixel)</source>
        <translation>The picture is too large (%1 x %2 pixels, %3 megapixels; at most %4 megapixels)</translation>
    </message>
    <message>
        <source>Das Dekodieren der Bilddatei dauerte zu lange und wurde nach %1 s abgebrochen</source>
        <translation>Decoding the image file took too long and was stopped after %1 s</translation>
    </message>
    <message>
        <source>Das Farbprofil ist zu groß und wird nicht verwendet (%1 MB)</source>
        <translation>The colour profile is too large and is not used (%1 MB)</translation>
    </message>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>File is not an image</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
    <message>
        <source>Der Bilddekoder konnte nicht gestartet werden</source>
        <translation>The image decoder could not be started</translation>
    </message>
    <message>
        <source>Die Bilddatei hat den Bilddekoder zum Absturz gebracht oder seine Grenzen überschritten</source>
        <translation>The image file crashed the image decoder or went beyond its limits</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht gelesen werden (%1)</source>
        <translation>The image file could not be read (%1)</translation>
    </message>
    <message>
        <source>Die Bilddatei nennt keine gültige Bildgröße</source>
        <translation>The image file does not state a valid picture size</translation>
    </message>
    <message>
        <source>Die Bilddaten sind beschädigt (%1)</source>
        <translation>The picture data is damaged (%1)</translation>
    </message>
    <message>
        <source>Die Bilddaten sind unvollständig oder beschädigt (%1)</source>
        <translation>The picture data is incomplete or damaged (%1)</translation>
    </message>
    <message>
        <source>Die Datei endet, bevor die Bilddaten vollständig sind</source>
        <translation>The file ends before the picture data is complete</translation>
    </message>
    <message>
        <source>Die Datei endet, bevor die Bilddaten vollständig sind (%1 von %2 Bytes)</source>
        <translation>The file ends before the picture data is complete (%1 of %2 bytes)</translation>
    </message>
    <message>
        <source>Die Datei ist leer</source>
        <translation>The file is empty</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher für das Bild (%1 x %2 Pixel, %3 Megapixel, %4 MB; verfügbar %5 MB)</source>
        <translation>Not enough memory for the picture (%1 x %2 pixels, %3 megapixels, %4 MB; %5 MB available)</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>There is not enough memory available.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>The file could not be loaded.</translation>
    </message>
    <message>
        <source>Hotpixel werden entfernt</source>
        <translation>removing hot pixels</translation>
    </message>
    <message>
        <source>dunkle Bereiche werden optimiert</source>
        <translation>optimising dark areas</translation>
    </message>
    <message>
        <source>Weißabgleich wird berechnet</source>
        <translation>calculating white balance</translation>
    </message>
    <message>
        <source>Entrauschen wird berechnet</source>
        <translation>calculating noise reduction</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>the image file could not be reloaded</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>the reloaded image file does not have the expected resolution</translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>There is not enough memory available.</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Critical Error</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>VERSION_NAME_NEUTRAL LUMORA</source>
        <translation>Lumora</translation>
    </message>
    <message>
        <source>VERSION_NAME LUMORA</source>
        <translation>Lumora 4 Pro</translation>
    </message>
    <message>
        <source>V4.33.03822</source>
        <translation>V4.33.03822</translation>
    </message>
    <message>
        <source>LUMORA VERSION_PRO</source>
        <translation>Pro</translation>
    </message>
</context>
<context>
    <name>ProgressWindowTitle</name>
    <message>
        <source>Texturdatenbank speichern</source>
        <translation>Saving texture database</translation>
    </message>
    <message>
        <source>RAW-Entwicklung</source>
        <translation>RAW development</translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation>Loading Images</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Preparing Images</translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation>Image Alignment</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Ghost Removal</translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation>Exposure Optimisation</translation>
    </message>
    <message>
        <source>Systemtexturen werden geladen...</source>
        <translation>Loading system textures...</translation>
    </message>
    <message>
        <source>Belichtungsreihe analysieren</source>
        <translation>Analysing the exposure series</translation>
    </message>
    <message>
        <source>Signifikanz-Prüfung</source>
        <translation>Significance check</translation>
    </message>
    <message>
        <source>Nicht signifikante Bilder entfernen...</source>
        <translation>Removing images without significance...</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Load project</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Undo recovery</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tone mapping</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation>Cleaning up undo data</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Load image</translation>
    </message>
    <message>
        <source>Verlauf aktualisieren</source>
        <translation>Updating history</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Save depth map</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Save mask</translation>
    </message>
    <message>
        <source>Druck wird vorbereitet</source>
        <translation>Preparing print</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Schärfeprüfung der Bildsequenz</source>
        <translation>Sharpness check of the image sequence</translation>
    </message>
    <message>
        <source>Bildsequenz Stapeln</source>
        <translation>Stacking image sequence</translation>
    </message>
    <message>
        <source>Gestapeltes Bild wird gespeichert...</source>
        <translation>Saving stacked image...</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Create exposure series</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Export exposure series</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Convert video to image sequence</translation>
    </message>
    <message>
        <source>Web-Animation</source>
        <translation>Web animation</translation>
    </message>
</context>
<context>
    <name>SettingsNotices</name>
    <message>
        <source>Die Einstellungen können nicht gespeichert werden: in &quot;%1&quot; kann nicht geschrieben werden. Änderungen gelten nur bis zum Programmende.</source>
        <translation>The settings cannot be saved: &quot;%1&quot; cannot be written to. Changes last only until the program ends.</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Einstellungsdateien waren beschädigt oder zu groß und wurden beiseitegelegt (%1). Für sie gelten die Standardeinstellungen.</source>
        <translation>Settings files were damaged or too large and have been set aside (%1). The default settings are used in their place.</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialising system</translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Program starts</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Loading &amp; Saving</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Single images loaded</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Result images saved</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Existing projects loaded</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>New projects created</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Largest image file loaded (in megapixels)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>Image files sent to external programs</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Image files imported from the plug-in</translation>
    </message>
    <message>
        <source>Gesicherte Wiederherstellungspunkte</source>
        <translation>Undo points saved</translation>
    </message>
    <message>
        <source>Geladene Wiederherstellungspunkte</source>
        <translation>Undo points restored</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Single images loaded by drag &amp; drop</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projects loaded by drag &amp; drop</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Folders loaded by drag &amp; drop</translation>
    </message>
    <message>
        <source>Addons importiert</source>
        <translation>Add-ons imported</translation>
    </message>
    <message>
        <source>Addons entfernt</source>
        <translation>Add-ons removed</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-Processing &amp; Presets</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Longest calculation (in seconds)</translation>
    </message>
    <message>
        <source>Echtzeit Animationsmodus</source>
        <translation>Real-time animation mode</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Presets created</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Presets deleted</translation>
    </message>
    <message>
        <source>Voreinstellungen importiert</source>
        <translation>Presets imported</translation>
    </message>
    <message>
        <source>Voreinstellungen exportiert</source>
        <translation>Presets exported</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Presets renamed</translation>
    </message>
    <message>
        <source>Preset-Combiner</source>
        <translation>Preset combiner</translation>
    </message>
    <message>
        <source>Preset-Gallery erstellt</source>
        <translation>Preset galleries created</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Module use</translation>
    </message>
    <message>
        <source>Bilddaten-Browser geöffnet</source>
        <translation>Image browser opened</translation>
    </message>
    <message>
        <source>Stapelverarbeitung geöffnet</source>
        <translation>Batch processing opened</translation>
    </message>
    <message>
        <source>Panoramaviewer geöffnet</source>
        <translation>Panorama viewer opened</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>EXIF information opened</translation>
    </message>
    <message>
        <source>Histogramm geöffnet</source>
        <translation>Histogram opened</translation>
    </message>
    <message>
        <source>Vergleichsfenster geöffnet</source>
        <translation>Compare window opened</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>RAW development opened</translation>
    </message>
    <message>
        <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
        <translation>Scratch &amp; sensor defect correction opened</translation>
    </message>
    <message>
        <source>lokale Anpassungen geöffnet</source>
        <translation>Local adjustments opened</translation>
    </message>
    <message>
        <source>Farbmodul geöffnet</source>
        <translation>Colour module opened</translation>
    </message>
    <message>
        <source>Verlaufs-Browser geöffnet</source>
        <translation>History browser opened</translation>
    </message>
    <message>
        <source>Grenzpixelanzeige angesehen</source>
        <translation>Clipped-pixel view shown</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Preferences opened</translation>
    </message>
    <message>
        <source>Benchmark geöffnet</source>
        <translation>Benchmark opened</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Help opened</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Website visited</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>About window shown</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Window layout reset</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Additional functions</translation>
    </message>
    <message>
        <source>Eingangsbilddaten zugeschnitten</source>
        <translation>Source images cropped</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Bracket flipped horizontally</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Bracket flipped vertically</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Bracket rotated left</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Bracket rotated right</translation>
    </message>
</context>
<context>
    <name>WindowsRegistryHelper</name>
    <message>
        <source>Lumora Quorvane Projektdatei</source>
        <translation>Lumora Quorvane project file</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>HDR weight presets</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Presets for the global weights of the exposures in the series</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>By luminance</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>By congruence</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>By luminance and congruence</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Switch this exposure of the series on or off</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Exposure series with %n image(s)</numerusform>
            <numerusform>Exposure series with %n image(s)</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Exposure series</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget lumora</source>
        <translation>The exposure series: the first exposure with its switch, weight and exposure value.</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>Show this exposure in the preview</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Show the weight map in the preview</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferImage Button</source>
        <translation>Pass the picture to the selective painter</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferMask Button</source>
        <translation>Pass the weight map as a mask to the selective painter</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation>Synthetic</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Create a synthetic exposure from this one</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Remove image</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Global weight</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>Share of this exposure in the HDR image</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Exposure value</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Exposure value of this image</translation>
    </message>
    <message>
        <source>Löschen nicht möglich</source>
        <translation>Cannot remove</translation>
    </message>
    <message>
        <source>Dieses Bild kann nicht gelöscht werden, da es momentan das einzig aktive Bild ist.</source>
        <translation>This image cannot be removed because it is currently the only active image.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>_QPreviewLabel</name>
    <message>
        <source>Leertaste zum stoppen</source>
        <translation>Press the space bar to stop</translation>
    </message>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation>Creating thumbnails</translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation>Please wait a moment</translation>
    </message>
    <message>
        <source>Galerie wird erstellt</source>
        <translation>Creating the gallery</translation>
    </message>
    <message>
        <source>ESC zum abbrechen</source>
        <translation>ESC to cancel</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>minutes</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>minute</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>seconds</translation>
    </message>
    <message>
        <source>verbleibende Berechnungszeit</source>
        <translation>remaining calculation time</translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Favourit</source>
        <translation>Favourite</translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Suchfilter setzen</source>
        <translation>Set search tag</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Copy preset</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Enter a name:</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Rename preset</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Enter a new name:</translation>
    </message>
    <message>
        <source>Vergeben Sie einen Suchfilter für diese Voreinstellung.</source>
        <translation>Enter a search tag for this preset.</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Reset preset</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Do you really want to reset the preset &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Delete preset</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Do you really want to delete the preset &quot;%1&quot;?</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Alle</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Nassplatte</source>
        <translation>Wet plate</translation>
    </message>
    <message>
        <source>Rollfilm</source>
        <translation>Roll film</translation>
    </message>
    <message>
        <source>Vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>Polarisation</source>
        <translation>Polarisation</translation>
    </message>
    <message>
        <source>Pocket Kamera</source>
        <translation>Pocket camera</translation>
    </message>
    <message>
        <source>Alte Zeitung</source>
        <translation>Old newspaper</translation>
    </message>
    <message>
        <source>Plastiklinse</source>
        <translation>Plastic lens</translation>
    </message>
    <message>
        <source>Lomografie</source>
        <translation>Lomography</translation>
    </message>
    <message>
        <source>Kamera Obscura</source>
        <translation>Camera obscura</translation>
    </message>
    <message>
        <source>Freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>Fehlbelichtung</source>
        <translation>Faulty exposure</translation>
    </message>
    <message>
        <source>Cross Color</source>
        <translation>Cross colour</translation>
    </message>
    <message>
        <source>Favouriten</source>
        <translation>Favourites</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Critical error</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>No post-processing presets found! Please reinstall...</translation>
    </message>
    <message>
        <source>tooltip Galerie erstellen</source>
        <translation>Create an HTML gallery of all presets</translation>
    </message>
    <message>
        <source>tooltip PresetBrowser erstellen</source>
        <translation>Browse the presets</translation>
    </message>
    <message>
        <source>tooltip Votreinstellungen kombinieren</source>
        <translation>Combine presets</translation>
    </message>
    <message>
        <source>Preset Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Tooltip Preset Import</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Tooltip Shop</source>
        <translation>More presets in the shop</translation>
    </message>
    <message>
        <source>Preset Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Tooltip Preset Export</source>
        <translation>Export presets</translation>
    </message>
    <message>
        <source>Tooltip PP Preset Suchfilter</source>
        <translation>Search the presets by name or search tag</translation>
    </message>
    <message>
        <source>Tooltip PP Preset SearchTag Combobox</source>
        <translation>Choose a collected search tag</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Click the picture to apply the preset</translation>
    </message>
    <message>
        <source>SearchTag Benutzer</source>
        <translation>Own search</translation>
    </message>
    <message>
        <source>SearchTag leer</source>
        <translation>No search tag</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget lumora</source>
        <translation>Presets: every tile shows the current image with its preset; a click applies it. </translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetCombiner</source>
        <translation>The combiner mixes several presets into a new one. </translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetImportExport</source>
        <translation>Import and export exchange presets as files.</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; existiert nicht.</source>
        <translation>The preset &quot;%1&quot; does not exist.</translation>
    </message>
    <message>
        <source>Die Kopie der Voreinstellung konnte nicht als &quot;%1&quot; gespeichert werden.</source>
        <translation>The copy of the preset could not be saved as &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>The preset &quot;%1&quot; could not be deleted.</translation>
    </message>
    <message>
        <source>Die Reihenfolge der Voreinstellungen konnte nicht gespeichert werden.</source>
        <translation>The order of the presets could not be saved.</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>MyPreset</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Export preset</translation>
    </message>
    <message>
        <source>Die Voreinstellung konnte nicht als &quot;%1&quot; exportiert werden.</source>
        <translation>The preset could not be exported as &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Import presets</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Preset import</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Imported presets:</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Presets already present:</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Incompatible presets:</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Faulty presets:</translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation>Presets belonging to add-ons:</translation>
    </message>
    <message>
        <source>Nicht kopierte Presets:</source>
        <translation>Presets that could not be copied:</translation>
    </message>
    <message>
        <source>Leere Auswahl</source>
        <translation>Empty selection</translation>
    </message>
    <message>
        <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
        <translation>No presets are selected at the moment</translation>
    </message>
    <message>
        <source>Viele Bilder zur Berechnung</source>
        <translation>Many images to compute</translation>
    </message>
    <message>
        <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
        <translation>A great many presets are active for the browser. Do you really want to compute them all?</translation>
    </message>
    <message>
        <source>Vorschaumodus?</source>
        <translation>Preview mode?</translation>
    </message>
    <message>
        <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
        <translation>Should the gallery be created at preview size?</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Choose a folder</translation>
    </message>
    <message>
        <source>Originalbild</source>
        <translation>Original image</translation>
    </message>
    <message>
        <source>Berechnung abbrechen?</source>
        <translation>Cancel the computation?</translation>
    </message>
    <message>
        <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
        <translation>Do you really want to cancel the creation of the gallery?</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>The folder &quot;%1&quot; could not be created.</translation>
    </message>
    <message>
        <source>Die Galerie &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>The gallery &quot;%1&quot; could not be written.</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Gallery</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation>Camera</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
</context>
<context>
    <name>PPPreset</name>
    <message>
        <source>Kollodium</source>
        <translation>Collodion</translation>
    </message>
    <message>
        <source>Silberkorn</source>
        <translation>Silver grain</translation>
    </message>
    <message>
        <source>Sommer 1970</source>
        <translation>Summer 1970</translation>
    </message>
    <message>
        <source>Verblasst</source>
        <translation>Faded</translation>
    </message>
    <message>
        <source>Tiefer Himmel</source>
        <translation>Deep sky</translation>
    </message>
    <message>
        <source>Schnappschuss</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>Druckraster</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>Lichtleck</source>
        <translation>Light leak</translation>
    </message>
    <message>
        <source>Satt</source>
        <translation>Saturated</translation>
    </message>
    <message>
        <source>Lochblende</source>
        <translation>Pinhole</translation>
    </message>
    <message>
        <source>Pastell</source>
        <translation>Pastel</translation>
    </message>
    <message>
        <source>Klar</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Überbelichtet</source>
        <translation>Overexposed</translation>
    </message>
    <message>
        <source>Cross Blau</source>
        <translation>Cross blue</translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>user</source>
        <translation>User</translation>
    </message>
    <message>
        <source>wetplate</source>
        <translation>Wet plate</translation>
    </message>
    <message>
        <source>rollfilm</source>
        <translation>Roll film</translation>
    </message>
    <message>
        <source>vintage</source>
        <translation>Vintage</translation>
    </message>
    <message>
        <source>polarization</source>
        <translation>Polarisation</translation>
    </message>
    <message>
        <source>pocket</source>
        <translation>Pocket camera</translation>
    </message>
    <message>
        <source>newspaper</source>
        <translation>Old newspaper</translation>
    </message>
    <message>
        <source>holga</source>
        <translation>Plastic lens</translation>
    </message>
    <message>
        <source>lomo</source>
        <translation>Lomography</translation>
    </message>
    <message>
        <source>obscura</source>
        <translation>Camera obscura</translation>
    </message>
    <message>
        <source>freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>faultexposure</source>
        <translation>Faulty exposure</translation>
    </message>
    <message>
        <source>crosscolor</source>
        <translation>Cross colour</translation>
    </message>
    <message>
        <source>schwarzweiss, alt</source>
        <translation>black and white, old</translation>
    </message>
    <message>
        <source>schwarzweiss, film</source>
        <translation>black and white, film</translation>
    </message>
    <message>
        <source>warm, film</source>
        <translation>warm, film</translation>
    </message>
    <message>
        <source>blass</source>
        <translation>pale</translation>
    </message>
    <message>
        <source>himmel, farbe</source>
        <translation>sky, colour</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>schwarzweiss, druck</source>
        <translation>black and white, print</translation>
    </message>
    <message>
        <source>farbe, vignette</source>
        <translation>colour, vignette</translation>
    </message>
    <message>
        <source>farbe, kontrast</source>
        <translation>colour, contrast</translation>
    </message>
    <message>
        <source>vignette</source>
        <translation>vignette</translation>
    </message>
    <message>
        <source>farbe, weich</source>
        <translation>colour, soft</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>farbe, kalt</source>
        <translation>colour, cold</translation>
    </message>
</context>
<context>
    <name>HDRTMStyleWindow</name>
    <message>
        <source>Select a TMStyle Preset</source>
        <translation>Select an HDR Style</translation>
    </message>
    <message>
        <source>Welchen HDR-Stil bevorzugen Sie?</source>
        <translation>Which HDR style do you prefer?</translation>
    </message>
    <message>
        <source>TMStyle 1 Name</source>
        <translation>Natural</translation>
    </message>
    <message>
        <source>TMStyle 2 Name</source>
        <translation>Vivid</translation>
    </message>
    <message>
        <source>TMStyle 3 Name</source>
        <translation>Painterly</translation>
    </message>
    <message>
        <source>TMStyle 4 Name</source>
        <translation>Dramatic</translation>
    </message>
    <message>
        <source>TMStyle 5 Name</source>
        <translation>Black and white</translation>
    </message>
    <message>
        <source>Tooltip TMStyleButtonPreset auswählen</source>
        <translation>Choose this style</translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>add</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessListWidget</name>
    <message>
        <source>m_pFilterAllAct</source>
        <translation>show all categories</translation>
    </message>
    <message>
        <source>m_pFilterEnhanceAct</source>
        <translation>Enhance</translation>
    </message>
    <message>
        <source>m_pFilterGeometryAct</source>
        <translation>Geometry</translation>
    </message>
    <message>
        <source>m_pFilterExposureAct</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>m_pFilterColorizeAct</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>m_pFilterSmoothAct</source>
        <translation>Smooth</translation>
    </message>
    <message>
        <source>m_pFilterArtisticAct</source>
        <translation>Artistic</translation>
    </message>
    <message>
        <source>m_pFilterMaskAct</source>
        <translation>Mask</translation>
    </message>
    <message>
        <source>m_pFilterPanoramaAct</source>
        <translation>panorama-suited only</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation>hide all categories</translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation>activate</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>deactivate</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>activate all</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>activate all up to this one</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>activate only this one</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>deactivate all</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation>copy</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>reset</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation>to the top of the list</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation>to the end of the list</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation>remove</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation>remove all</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>tooltip LI StructureLight Position</source>
        <translation>Texture (light): the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>hcoh</source>
        <translation>high</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Leuchten</source>
        <translation>Directional blur: sets ‘Glow’, from matte to vivid.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale cya</source>
        <translation>Greyscale conversion: sets ‘Cyan share’.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Winkel</source>
        <translation>Rotation: sets ‘Angle’, from left to right.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Schärfe</source>
        <translation>Vignetting: sets ‘Sharpness’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Qualität</source>
        <translation>Sharpen luminance (HD): sets ‘Quality’, from 1 to 10.</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Colour filter</translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation>Manual black/white point</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Farbe</source>
        <translation>Tilt-shift: sets ‘Colour’, from weak to strong.</translation>
    </message>
    <message>
        <source>Farbdynamik</source>
        <translation>Colour dynamics</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>bright</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Weißpunkt</source>
        <translation>Mask – Min/max: sets ‘White point’.</translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation>Lens flare</translation>
    </message>
    <message>
        <source>Maske glätten</source>
        <translation>Smooth mask</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Vignette</source>
        <translation>Texture (vignette): sets ‘Vignette’, from bright to dark.</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Sharpness</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>tooltip CO Farbtemperatur Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>brighter</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Zentrum</source>
        <translation>Photo style: Lomo: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Radius</source>
        <translation>Local contrast: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation>Vibrance</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Vertikal</source>
        <translation>Correct perspective: sets ‘Vertical’.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Sättigung</source>
        <translation>Texture (double exposure): sets ‘Saturation’.</translation>
    </message>
    <message>
        <source>grob</source>
        <translation>coarse</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>high</translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation>Photo style: Lomo</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Winkel</source>
        <translation>Straighten horizon: sets ‘Arc minutes’, from left to right.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Streckung</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>darker</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Farbton</source>
        <translation>Sepia toning: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation>Directional blur</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation>Texture (light)</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Focus limit</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Unschärfe</source>
        <translation>Texture (stone): sets ‘Blur’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Radius</source>
        <translation>Tilt-shift: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>50% grau</source>
        <translation>50% grey</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation>Colour palette</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Aspect ratio</translation>
    </message>
    <message>
        <source>Maske - Mitteltöne</source>
        <translation>Mask – Midtones</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>strong</translation>
    </message>
    <message>
        <source>Maske - Hauttöne schützen</source>
        <translation>Mask – Protect skin tones</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Blau</source>
        <translation>Adjust hues: sets ‘Blue’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Orange</source>
        <translation>Colour palette: sets ‘Orange’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Violett</source>
        <translation>Adjust hues: sets ‘Violet’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Details</source>
        <translation>Polarising filter: sets ‘Details’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Zoom</source>
        <translation>Airbag: sets ‘Zoom’, from 1:1 to 2×.</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>The area of the image this step works on.</translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation>Greyscale conversion</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Magenta</source>
        <translation>Colour palette: sets ‘Magenta’, from weak to strong.</translation>
    </message>
    <message>
        <source>an</source>
        <translation>on</translation>
    </message>
    <message>
        <source>bleichen</source>
        <translation>bleach</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation>Soft contrast</translation>
    </message>
    <message>
        <source>tooltip SM Warp Länge</source>
        <translation>Warp: sets ‘Length’, from short to long.</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Intensität</source>
        <translation>Photo style: Lomo: sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Körnung</source>
        <translation>Photo style: Lomo: sets ‘Grain’.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Rot</source>
        <translation>Colour palette: sets ‘Red’, from weak to strong.</translation>
    </message>
    <message>
        <source>rund</source>
        <translation>round</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Helligkeit</source>
        <translation>Brightness, contrast, gamma: sets ‘Brightness’.</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Glättung</source>
        <translation>Add grain: sets ‘Smoothing’.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Position</source>
        <translation>Vignetting: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>White point</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail NonDetails</source>
        <translation>Mask – Non-details: sets ‘Non-details’.</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation>Soft details</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Länge</source>
        <translation>Vertical blur: the ‘Length’ line: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Folie</source>
        <translation>Foil</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Länge</source>
        <translation>Hatching: sets ‘Length’, from short to long.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Farbton</source>
        <translation>Exposure error: sets ‘Hue’.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Farbabstand</source>
        <translation>Psychedelic: sets ‘Colour distance’.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Leuchten</source>
        <translation>Vertical blur: sets ‘Glow’, from matte to vivid.</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation>Emboss</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Winkel</source>
        <translation>Bokeh: sets ‘Angle’, from left to right.</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>narrow</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Schärfe</source>
        <translation>Edge-preserving blur: sets ‘Sharpness’, from sharp to soft.</translation>
    </message>
    <message>
        <source>Maske - Verlauf</source>
        <translation>Mask – Gradient</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Typ</source>
        <translation>Texture (dust): sets ‘Type’.</translation>
    </message>
    <message>
        <source>tooltip SM Focus Weichzeichnung</source>
        <translation>Focus: sets ‘Blur’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale pur</source>
        <translation>Greyscale conversion: sets ‘Violet share’.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Magenta</source>
        <translation>White correction: sets ‘Magenta’.</translation>
    </message>
    <message>
        <source>idx7</source>
        <translation>idx7</translation>
    </message>
    <message>
        <source>Luminanz</source>
        <translation>Luminance</translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation>Texture (double exposure)</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>tooltip GE AddFrame Zentrum</source>
        <translation>Shrink subject: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation>Clip shadows</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Intensität</source>
        <translation>Halftone: sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation>Reduce colour blotches</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Stärke</source>
        <translation>Colour luminosity: sets ‘Strength’.</translation>
    </message>
    <message>
        <source>stop:0 #ffffff, stop:1 #7f7f7f</source>
        <translation>stop:0 #ffffff, stop:1 #7f7f7f</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Grün</source>
        <translation>Colour palette: sets ‘Green’, from weak to strong.</translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation>Refraction</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation>Polarising filter</translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation>Focus</translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation>Colour channel blur</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Zufall</source>
        <translation>Dissolve: sets ‘Randomness’.</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Zentrum</source>
        <translation>Photo style: Holga: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Radius</source>
        <translation>Reduce sky noise: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip SM Warp Zentrum</source>
        <translation>Warp: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Halftone</translation>
    </message>
    <message>
        <source>tooltip LI manualbw Schwarzpunkt</source>
        <translation>Manual black/white point: sets ‘Black point’, from black to 50% grey.</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Diamond</translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>Maske - Schatten</source>
        <translation>Mask – Shadows</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>small</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip SM Warp Leuchten</source>
        <translation>Warp: sets ‘Glow’, from matte to vivid.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>white</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Intensität</source>
        <translation>Reflection: sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>tooltip CO Farbtemperatur Temperatur</source>
        <translation>Colour temperature: sets ‘Temperature’, from cold to warm.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation>Blur</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Edges</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignetting</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Radius</source>
        <translation>Dissolve: sets ‘Radius’.</translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation>Image glow</translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation>Yellow–Blue</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale yel</source>
        <translation>Greyscale conversion: sets ‘Yellow share’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Luminanz</source>
        <translation>Mask – Luminance: sets ‘Luminance’.</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Sky blue</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation>Colour luminosity</translation>
    </message>
    <message>
        <source>tooltip GE Airbag position</source>
        <translation>Airbag: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Stärke</source>
        <translation>Reduce colour blotches: sets ‘Strength’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Chooses how the result of this step is blended with the image.</translation>
    </message>
    <message>
        <source>Spiegelung links-rechts</source>
        <translation>Mirror left–right</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Zentrum</source>
        <translation>Correct perspective: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zentrum</source>
        <translation>Straighten horizon: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Midtones</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Lichter</source>
        <translation>Texture (toning): sets ‘Highlights’, from bright to bleach.</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation>Colour distance</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Colour gradient</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Dither (Floyd–Steinberg)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>Lila</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation>Photo style: Holga</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Stärke</source>
        <translation>Edge light falloff: sets ‘Strength’, from bright to dark.</translation>
    </message>
    <message>
        <source>Maske invertieren</source>
        <translation>Invert mask</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Körnung</source>
        <translation>Photo style: Holga: sets ‘Grain’.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Königsblau</source>
        <translation>Colour palette: sets ‘Royal blue’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Intensität</source>
        <translation>Texture (toning): sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation>Edge-preserving blur</translation>
    </message>
    <message>
        <source>viele</source>
        <translation>many</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Royal blue</translation>
    </message>
    <message>
        <source>Detailgröße</source>
        <translation>Detail size</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Helligkeit</source>
        <translation>Photo style: Lomo: sets ‘Brightness’.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Helligkeit</source>
        <translation>Brightness gradient: sets ‘Brightness’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Winkel</source>
        <translation>Texture (stone): sets ‘Angle’, from normal to right.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Farbton</source>
        <translation>Colour filter: sets ‘Hue’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Randomness</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Helligkeit</source>
        <translation>Photo style: Holga: sets ‘Brightness’.</translation>
    </message>
    <message>
        <source>Nebel reduzieren</source>
        <translation>Reduce haze</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Ränder</source>
        <translation>Expose centre: sets ‘Edges’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation>Erosion</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Aura</source>
        <translation>Aura</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Rundung</source>
        <translation>Texture (vignette): sets ‘Roundness’, from normal to high.</translation>
    </message>
    <message>
        <source>Maske - Details</source>
        <translation>Mask – Details</translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation>Violet share</translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation>Texture (dust)</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Detail</source>
        <translation>Soft details: sets ‘Details’, from low to high.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dark</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain ISO</source>
        <translation>Analogue grain: sets ‘ISO’.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Zoom</source>
        <translation>Correct perspective: sets ‘Zoom’, from 1:1 to 2×.</translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation>Automatic black/white point</translation>
    </message>
    <message>
        <source>tooltip CO CA Schärfe</source>
        <translation>Correct chromatic aberrations: sets ‘Sharpness’, from weak to strong.</translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation>Exposure error</translation>
    </message>
    <message>
        <source>rechts drehen</source>
        <translation>rotate right</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>low</translation>
    </message>
    <message>
        <source>Maske - organisches Grün</source>
        <translation>Mask – Natural green</translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation>Light source</translation>
    </message>
    <message>
        <source>Maske - Lichter</source>
        <translation>Mask – Highlights</translation>
    </message>
    <message>
        <source>tooltip LI LS anpassen Schatten anpassen</source>
        <translation>Adjust highlights/shadows: sets ‘Adjust shadows’, from darker to brighter.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Strahlen</source>
        <translation>Lens flare: sets ‘Rays’, from few to 50.</translation>
    </message>
    <message>
        <source>tooltip GE VerMirror Richtung</source>
        <translation>Mirror top–bottom: sets ‘Direction’, from top to bottom.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Entfärbung</source>
        <translation>Colour filter: sets ‘Desaturation’, from colourful to colourless.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Rot</source>
        <translation>Chromatic shift: sets ‘Red’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI LightShadow Lichter anpassen</source>
        <translation>Adjust highlights/shadows: sets ‘Adjust highlights’, from darker to brighter.</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Glättung</source>
        <translation>Soft details: sets ‘Smoothing’, from hard to soft.</translation>
    </message>
    <message>
        <source>tooltip CO Farbtonhinzumischen Farbton</source>
        <translation>Blend in a hue: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>Maske anzeigen</source>
        <translation>Show mask</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Density</translation>
    </message>
    <message>
        <source>tooltip CO CA Radius</source>
        <translation>Correct chromatic aberrations: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Zoom</source>
        <translation>Rotation: sets ‘Zoom’, from 1:1 to 2×.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation>Darken</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Lila</source>
        <translation>Colour palette: sets ‘Purple’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Aura</source>
        <translation>Exposure error: sets ‘Aura’.</translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation>Adjust shadows</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Größe</source>
        <translation>Analogue grain: sets ‘Size’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation>Cyan–Red</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Gelb-Blau</source>
        <translation>Colour balance: sets ‘Yellow–Blue’, from Yellow to Blue.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Tolerance</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Schärfe</source>
        <translation>Halftone: sets ‘Sharpness’.</translation>
    </message>
    <message>
        <source>tooltip LI LS anpassen Schatten abschneiden</source>
        <translation>Adjust highlights/shadows: sets ‘Clip shadows’, from black to 50% grey.</translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation>Adjust highlights/shadows</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Detailtiefe</source>
        <translation>Pastel colours: sets ‘Detail depth’, from flat to deep.</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Colour balance</translation>
    </message>
    <message>
        <source>stop:0 #bfbfbf, stop:1 #bf5f5f</source>
        <translation>stop:0 #bfbfbf, stop:1 #bf5f5f</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Cyan-Rot</source>
        <translation>Colour balance: sets ‘Cyan–Red’, from Cyan to Red.</translation>
    </message>
    <message>
        <source>tooltip GE VerMirror Position</source>
        <translation>Mirror top–bottom: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Farbton</source>
        <translation>Texture (paper): picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Lens correction</translation>
    </message>
    <message>
        <source>tooltip CO GaussSmooth Radius</source>
        <translation>Gaussian blur: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>idx1</source>
        <translation>idx1</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Radius</source>
        <translation>Aura: sets ‘Radius’, from sharp to soft.</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Posterise</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Größe</source>
        <translation>Exposure error: sets ‘Size’.</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>colourful</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Radius</source>
        <translation>Sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Stärke</source>
        <translation>Add grain: sets ‘Grain’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Magenta-Grün</source>
        <translation>Colour balance: sets ‘Magenta–Green’, from Magenta to Green.</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>weak</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Details</source>
        <translation>Foil: sets ‘Details’, from fine to coarse.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Sättigung</source>
        <translation>Mask – Saturation: sets ‘Saturation’.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Kontrast</source>
        <translation>Brightness, contrast, gamma: sets ‘Contrast’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Radius</source>
        <translation>Mask – Vignette: sets ‘Radius’, from small to large.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Sättigung</source>
        <translation>Texture (toning): sets ‘Saturation’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Weichheit</source>
        <translation>Brightness gradient: sets ‘Softness’, from hard to soft.</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation>colourless</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Reflection</translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation>Noise reduction (colour)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Schärfe</source>
        <translation>Soft relief: sets ‘Sharpness’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Maskierung</source>
        <translation>Sets ‘Bottom’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Luminanz</source>
        <translation>Mask – Tone curve: the ‘Luminance’ curve: click and drag to shape it.</translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation>Blend in a hue</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Position</source>
        <translation>Colour gradient: the ‘Position’ line: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI Aging Variation</source>
        <translation>Ageing: sets ‘Variation’.</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>soft</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Horizontal</source>
        <translation>Stretch: sets ‘Horizontal’, from narrow to wide.</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation>Texture (paper)</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>tooltip CO ColorVibrance Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Schärfe</source>
        <translation>Reduce sky noise: sets ‘Sharpness’, from sharp to soft.</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>top</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Gelb</source>
        <translation>White correction: sets ‘Yellow’.</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Intensity</source>
        <translation>Neon glow: sets ‘Strength’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Form</source>
        <translation>Lens flare: sets ‘Shape’, from Diamond to Rectangle.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Farbton</source>
        <translation>Texture (light): sets ‘Hue’.</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Richtung</source>
        <translation>Hatching: sets ‘Direction’, from left to right.</translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation>Edge colour</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Gelb</source>
        <translation>Adjust hues: sets ‘Yellow’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation>Yellow share</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Farbton</source>
        <translation>Neon glow: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Distortion</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Schatten</source>
        <translation>Mask – Shadows: sets ‘Shadows’.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Weiß</source>
        <translation>White correction: sets ‘White’, from dark to bright.</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>cold</translation>
    </message>
    <message>
        <source>Maske - MinMax</source>
        <translation>Mask – Min/max</translation>
    </message>
    <message>
        <source>tooltip EH Erode Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Seitenverhältnis</source>
        <translation>Vignetting: sets ‘Aspect ratio’, from Circle to Subject.</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Schärfe</source>
        <translation>Sets ‘Sharpness’, from sharp to soft.</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Größe</source>
        <translation>Halftone: sets ‘Size’, from small to large.</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hard</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Spiegelung</source>
        <translation>Texture (projection): sets ‘Reflection’, from off to on.</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Mitte</source>
        <translation>Expose centre: sets ‘Centre’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Intensity</source>
        <translation>Colour filter: sets ‘Intensity’, from low to high.</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Warp</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Radius</source>
        <translation>Colour channel blur: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Position</source>
        <translation>Texture (double exposure): the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Lichtquelle</source>
        <translation>Lens flare: the ‘Light source’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Glow</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale grn</source>
        <translation>Greyscale conversion: sets ‘Green share’.</translation>
    </message>
    <message>
        <source>Hauttöne</source>
        <translation>Skin tones</translation>
    </message>
    <message>
        <source>tooltip CO ColorVibrance Dynamik</source>
        <translation>Colour dynamics: sets ‘Vibrance’.</translation>
    </message>
    <message>
        <source>Maske entfernen</source>
        <translation>Remove mask</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Glättung</source>
        <translation>Soft contrast: sets ‘Smoothing’, from weak to strong.</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation>Texture (projection)</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Abdunkeln</source>
        <translation>Aura: sets ‘Darken’, from bright to dark.</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Intensität</source>
        <translation>Colour gradient: sets ‘Intensity’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Feinheit</source>
        <translation>Texture (stone): sets ‘Fineness’, from coarse to fine.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Schwarz</source>
        <translation>White correction: sets ‘Black’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Zufall</source>
        <translation>Analogue grain: sets ‘Randomness’.</translation>
    </message>
    <message>
        <source>Luminanz addieren</source>
        <translation>Add luminance</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Breite</source>
        <translation>Colour gradient: sets ‘Width’, from narrow to wide.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Intensität</source>
        <translation>Exposure error: sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Grün</source>
        <translation>Chromatic shift: sets ‘Green’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>alt</source>
        <translation>old</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Beugung</source>
        <translation>Chromatic shift: sets ‘Diffraction’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Farbtonung</source>
        <translation>Soft relief: sets ‘Colour toning’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Mitteltöne</source>
        <translation>Mask – Midtones: sets ‘Midtones’.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Radius</source>
        <translation>Noise reduction (banding): sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Position</source>
        <translation>Texture (vignette): the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation>Red–Blue</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>large</translation>
    </message>
    <message>
        <source>tooltip SM Focus Zentrum</source>
        <translation>Focus: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Zufall</source>
        <translation>Texture (dust): sets ‘Randomness’.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Typ</source>
        <translation>Texture (double exposure): sets ‘Type’.</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Gamma Korrektur</source>
        <translation>Brightness, contrast, gamma: sets ‘Gamma correction’.</translation>
    </message>
    <message>
        <source>Maske - NonDetails</source>
        <translation>Mask – Non-details</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation>Precision</translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Stärke</source>
        <translation>Local contrast: sets ‘Strength’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Cyan</source>
        <translation>White correction: sets ‘Cyan’.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Radius</source>
        <translation>Reduce colour blotches: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Farbton</source>
        <translation>Analogue grain: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>tooltip SM Focus Radius</source>
        <translation>Focus: sets ‘Radius’, from small to large.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip AR StructureFilmframe Intensität</source>
        <translation>Texture (film frame): sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>tooltip LI HSL Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Maske - Gradation</source>
        <translation>Mask – Tone curve</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Schwarzpunkt</source>
        <translation>Mask – Min/max: sets ‘Black point’.</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Typ</source>
        <translation>Texture (projection): sets ‘Type’.</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Grünanteil</source>
        <translation>Colour channel blur: sets ‘Green share’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip GE HorMirror Position</source>
        <translation>Mirror left–right: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Tone curve</translation>
    </message>
    <message>
        <source>tooltip LI Aging Alter</source>
        <translation>Ageing: sets ‘Age’, from original to old.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Blau</source>
        <translation>Colour channel curve: the ‘Blue’ curve: click and drag to shape it.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Intensität</source>
        <translation>Noise reduction (banding): sets ‘Intensity’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Intensität</source>
        <translation>Photo style: Holga: sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Highlights</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Rot-Grün</source>
        <translation>Channel mixer: sets ‘Red–Green’, from Red to Green.</translation>
    </message>
    <message>
        <source>tooltip GE AddFrame Zoom</source>
        <translation>Shrink subject: sets ‘Zoom’, from halved to 1:1.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Sättigung</source>
        <translation>Exposure error: sets ‘Saturation’.</translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation>Red–Green</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale red</source>
        <translation>Greyscale conversion: sets ‘Red share’.</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposure</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Breite</source>
        <translation>Tilt-shift: sets ‘Width’, from narrow to wide.</translation>
    </message>
    <message>
        <source>tooltip AR Border Rundung</source>
        <translation>Frame: sets ‘Roundness’, from angular to round.</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>NonDetails</source>
        <translation>Non-details</translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation>Masking</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Smoothing</translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation>Red share</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Hauttöne</source>
        <translation>Mask – Skin tones: sets ‘Skin tones’, from few to many.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Typ</source>
        <translation>Texture (light): sets ‘Type’.</translation>
    </message>
    <message>
        <source>fein</source>
        <translation>fine</translation>
    </message>
    <message>
        <source>Maske - Farbton</source>
        <translation>Mask – Hue</translation>
    </message>
    <message>
        <source>tooltip LI DynamicLuminance Kompression</source>
        <translation>Dynamic brightness: sets ‘Compression’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip AR StructureFilmframe Typ</source>
        <translation>Texture (film frame): sets ‘Type’.</translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation>Colour channel curve</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Dynamic brightness</translation>
    </message>
    <message>
        <source>leuchtend</source>
        <translation>vivid</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Black point</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Kontrast</source>
        <translation>Texture (double exposure): sets ‘Contrast’.</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Typ</source>
        <translation>Analogue grain: sets ‘Type’.</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Blauanteil</source>
        <translation>Colour channel blur: sets ‘Blue share’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Perspektive</source>
        <translation>Texture (projection): sets ‘Perspective’.</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Colour temperature</translation>
    </message>
    <message>
        <source>tooltip GE HorMirror Richtung</source>
        <translation>Mirror left–right: sets ‘Direction’, from left to right.</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Position</source>
        <translation>Expose centre: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>solide</source>
        <translation>solid</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Radius</source>
        <translation>Soft relief: sets ‘Radius’, from small to large.</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarise</translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation>Green share</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Leuchten</source>
        <translation>Bokeh: sets ‘Glow’, from weak to strong.</translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation>Sharpen luminance (HD)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Position</source>
        <translation>Mask – Gradient: the ‘Position’ line: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Maske - Vignette</source>
        <translation>Mask – Vignette</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Farbton</source>
        <translation>Soft relief: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Zoom</source>
        <translation>Stretch: sets ‘Zoom’, from 1:1 to 2×.</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Grün</source>
        <translation>Adjust hues: sets ‘Green’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Position</source>
        <translation>Texture (dust): the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Winkel</source>
        <translation>Texture (toning): sets ‘Angle’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Zufall</source>
        <translation>Fractal grain: sets ‘Randomness’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Hauttöne</source>
        <translation>Mask – Protect skin tones: sets ‘Skin tones’, from few to many.</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Local contrast</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Himmelblau</source>
        <translation>Colour palette: sets ‘Sky blue’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Richtung</source>
        <translation>Directional blur: the ‘Direction’ line: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Stärke</source>
        <translation>Fractal grain: sets ‘ISO’.</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>tooltip EH Erode Schärfe</source>
        <translation>Erosion: sets ‘Sharpness’, from soft to sharp.</translation>
    </message>
    <message>
        <source>Alter</source>
        <translation>Age</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Intensität</source>
        <translation>Aura: sets ‘Intensity’, from low to high.</translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation>Radial blur</translation>
    </message>
    <message>
        <source>Maske - Hauttöne</source>
        <translation>Mask – Skin tones</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bottom</translation>
    </message>
    <message>
        <source>Aufloesen</source>
        <translation>Dissolve</translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation>Shrink subject</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Stärke</source>
        <translation>Soft contrast: sets ‘Strength’, from bright to dark.</translation>
    </message>
    <message>
        <source>Motiv</source>
        <translation>Subject</translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation>Texture (film frame)</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung position</source>
        <translation>Chromatic shift: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Intensität</source>
        <translation>Texture (double exposure): sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation>Noise reduction (banding)</translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation>Desaturation</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Horizontal</source>
        <translation>Correct perspective: sets ‘Horizontal’.</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Sättigung</source>
        <translation>Bokeh: sets ‘Saturation’, from low to high.</translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation>Brightness gradient</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>long</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Prägung</source>
        <translation>Texture (paper): sets ‘Emboss’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Zentrum</source>
        <translation>Stretch: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation>Cyan share</translation>
    </message>
    <message>
        <source>Fraktales_Korn</source>
        <translation>Fractal grain</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>black</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation>Clip highlights</translation>
    </message>
    <message>
        <source>tooltip LI Aging Farbton</source>
        <translation>Ageing: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>Maske - Sättigung</source>
        <translation>Mask – Saturation</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Radius</source>
        <translation>Edge-preserving blur: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>stop:0 #cfcfcf, stop:1 #2f2f2f</source>
        <translation>stop:0 #cfcfcf, stop:1 #2f2f2f</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Typ</source>
        <translation>Exposure error: sets ‘Type’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Ausdehnung</source>
        <translation>Mask – Gradient: sets ‘Extent’, from narrow to wide.</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Leuchten</source>
        <translation>Horizontal blur: sets ‘Glow’, from matte to vivid.</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>barrel</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Cyan</source>
        <translation>Adjust hues: sets ‘Cyan’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Position</source>
        <translation>Brightness gradient: the ‘Position’ line: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Glättung</source>
        <translation>Edge light falloff: sets ‘Smoothing’, from hard to soft.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Twist</source>
        <translation>Rotation: sets ‘Twist’, from left to right.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Vertikal</source>
        <translation>Stretch: sets ‘Vertical’, from narrow to wide.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Präzision</source>
        <translation>Bokeh: sets ‘Precision’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Typ</source>
        <translation>Bokeh: sets ‘Type’.</translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Maske - Luminanz</source>
        <translation>Mask – Luminance</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Länge</source>
        <translation>Horizontal blur: the ‘Length’ line: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Twist</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation>Colour toning</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>Maske - Himmelsfarben</source>
        <translation>Mask – Sky colours</translation>
    </message>
    <message>
        <source>Organisches Grün</source>
        <translation>Natural green</translation>
    </message>
    <message>
        <source>flach</source>
        <translation>flat</translation>
    </message>
    <message>
        <source>tooltip LI ReduceFog Stärke</source>
        <translation>Reduce haze: sets ‘Strength’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI manualbw Weißpunkt</source>
        <translation>Manual black/white point: sets ‘White point’, from 50% grey to white.</translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation>Blue share</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation>Green–Blue</translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation>Chromatic shift</translation>
    </message>
    <message>
        <source>tooltip AR Posterize Abstufungen</source>
        <translation>Posterise: sets ‘Levels’.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Stärke</source>
        <translation>Image glow: sets ‘Strength’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Lichtquelle</source>
        <translation>Soft relief: the ‘Light source’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Zentrum</source>
        <translation>Rotation: the ‘Centre’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI Borderlight Glättung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation>Arc minutes</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Grün-Blau</source>
        <translation>Channel mixer: sets ‘Green–Blue’, from Green to Blue.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Dichte</source>
        <translation>Texture (dust): sets ‘Density’.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Prägung</source>
        <translation>Texture (stone): sets ‘Emboss’, from low to high.</translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation>Texture (stone)</translation>
    </message>
    <message>
        <source>stop:0 #3f3f3f, stop:1 #bfbfbf</source>
        <translation>stop:0 #3f3f3f, stop:1 #bfbfbf</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Intensität</source>
        <translation>Hatching: sets ‘Intensity’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI LightShadow Lichter abschneiden</source>
        <translation>Adjust highlights/shadows: sets ‘Clip highlights’, from 50% grey to white.</translation>
    </message>
    <message>
        <source>tooltip AR Border Breite</source>
        <translation>Frame: sets ‘Width’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Horizont</source>
        <translation>Mask – Sky colours: the ‘Horizon’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation>Adjust hues</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Intensität</source>
        <translation>Vignetting: sets ‘Intensity’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Detailgröße</source>
        <translation>Pastel colours: sets ‘Detail size’, from fine to coarse.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Farbton</source>
        <translation>Mask – Hue: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>original</source>
        <translation>original</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Dichte</source>
        <translation>Hatching: sets ‘Density’, from low to high.</translation>
    </message>
    <message>
        <source>Alterung</source>
        <translation>Ageing</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation>Sky colour</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>right</translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation>Texture (vignette)</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Rot-Blau</source>
        <translation>Channel mixer: sets ‘Red–Blue’, from Red to Blue.</translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation>Expose centre</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Luminanz addieren</source>
        <translation>Adds the luminance of the image to the mask.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Himmelsfarben</source>
        <translation>Mask – Sky colours: sets ‘Sky colours’, from few to many.</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Typ</source>
        <translation>Texture (paper): sets ‘Type’.</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Stärke</source>
        <translation>Pastel colours: sets ‘Strength’, from low to high.</translation>
    </message>
    <message>
        <source>tief</source>
        <translation>deep</translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation>Reduce sky noise</translation>
    </message>
    <message>
        <source>tooltip GE Linsenkorrektur position</source>
        <translation>Lens correction: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation>Diffraction</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Details</source>
        <translation>Mask – Details: sets ‘Details’.</translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation>Hatching</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation>Straighten horizon</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Temperatur</source>
        <translation>Image glow: sets ‘Temperature’, from cold to warm.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Typ</source>
        <translation>Texture (toning): sets ‘Type’.</translation>
    </message>
    <message>
        <source>wenige</source>
        <translation>few</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Stärke</source>
        <translation>Sets ‘Strength’, from low to strong.</translation>
    </message>
    <message>
        <source>tooltip CO Whitebalance Farbe</source>
        <translation>Manual white balance: picks the ‘Colour’ colour.</translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation>Sepia toning</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Roundness</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Schärfe</source>
        <translation>Noise reduction luminance (HD): sets ‘Sharpness’, from sharp to soft.</translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>Ausdehnung</source>
        <translation>Extent</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Farbe</source>
        <translation>Polarising filter: sets ‘Colour’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Sättigung</source>
        <translation>Texture (light): sets ‘Saturation’.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Winkel</source>
        <translation>Exposure error: sets ‘Angle’.</translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation>Spread</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>pincushion</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Farbton</source>
        <translation>Texture (toning): sets ‘Hue’.</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>Pastellfarben</source>
        <translation>Pastel colours</translation>
    </message>
    <message>
        <source>tooltip SM Warp Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>bottom</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Intensität</source>
        <translation>Lens flare: sets ‘Intensity’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Aspekt</source>
        <translation>Expose centre: sets ‘Aspect’, from Circle to Subject.</translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation>Soft relief</translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation>Fineness</translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation>White correction</translation>
    </message>
    <message>
        <source>tooltip CO GaussSaturationSmooth Radius</source>
        <translation>Gaussian blur (colour): sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>Analoges_Korn</source>
        <translation>Analogue grain</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Winkel</source>
        <translation>Reflection: sets ‘Angle’, from 1:1 to flat.</translation>
    </message>
    <message>
        <source>tooltip GE Linsenkorrektur Stärke</source>
        <translation>Lens correction: sets ‘Strength’, from barrel to pincushion.</translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation>Horizon</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Transparenz</source>
        <translation>Foil: sets ‘Transparency’, from solid to Foil.</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Brechung</source>
        <translation>Reflection: sets ‘Refraction’.</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Radius</source>
        <translation>Image glow: sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Entrauschen (Median)</source>
        <translation>Noise reduction (median)</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Intensität</source>
        <translation>Texture (dust): sets ‘Intensity’, from white to black.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Typ</source>
        <translation>Texture (stone): sets ‘Type’.</translation>
    </message>
    <message>
        <source>links drehen</source>
        <translation>rotate left</translation>
    </message>
    <message>
        <source>tooltip LI DynamicLuminance Intensität</source>
        <translation>Dynamic brightness: sets ‘Intensity’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Toleranz</source>
        <translation>Mask – Hue: sets ‘Tolerance’, from sharp to soft.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>tooltip SM RadialBlur Winkel</source>
        <translation>Radial blur: sets ‘Angle’, from left to right.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Position</source>
        <translation>Texture (stone): the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>sharp</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation>Gaussian blur</translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation>Dilation</translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation>Intense glow</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Stärke</source>
        <translation>Lens flare: sets ‘Strength’, from low to high.</translation>
    </message>
    <message>
        <source>halbiert</source>
        <translation>halved</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Lichter</source>
        <translation>Mask – Highlights: sets ‘Highlights’.</translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation>Add grain</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Horizont</source>
        <translation>Reflection: the ‘Horizon’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation>Brightness, contrast, gamma</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterations</translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation>Correct chromatic aberrations</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation>Magenta–Green</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Rot</source>
        <translation>Adjust hues: sets ‘Red’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Rot</source>
        <translation>Colour channel curve: the ‘Red’ curve: click and drag to shape it.</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Glättung</source>
        <translation>Dissolve: sets ‘Smoothing’, from hard to soft.</translation>
    </message>
    <message>
        <source>eckig</source>
        <translation>angular</translation>
    </message>
    <message>
        <source>horizontale Weichzeichnung</source>
        <translation>Horizontal blur</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Farbton</source>
        <translation>Colour gradient: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>stop:0 #7f7f7f, stop:1 #ffffff</source>
        <translation>stop:0 #7f7f7f, stop:1 #ffffff</translation>
    </message>
    <message>
        <source>vertikale Weichzeichnung</source>
        <translation>Vertical blur</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>wide</translation>
    </message>
    <message>
        <source>kurz</source>
        <translation>short</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip LI GradationLagrange Gradationskurve</source>
        <translation>Tone curve: the ‘Tone curve’ curve: click and drag to shape it.</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Softness</translation>
    </message>
    <message>
        <source>tooltip CO Farbtonhinzumischen Stärke</source>
        <translation>Blend in a hue: sets ‘Strength’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Typ</source>
        <translation>Texture (vignette): sets ‘Type’.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Intensität</source>
        <translation>Noise reduction (colour): sets ‘Intensity’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation>Adjust highlights</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Größe</source>
        <translation>Lens flare: sets ‘Size’, from small to large.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale blu</source>
        <translation>Greyscale conversion: sets ‘Blue share’.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Glättung</source>
        <translation>Soft relief: sets ‘Smoothing’, from low to high.</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>low</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Shadows</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Abdunkeln</source>
        <translation>Neon glow: sets ‘Darken’, from bright to dark.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Blau</source>
        <translation>Chromatic shift: sets ‘Blue’, from low to high.</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Maskierung</source>
        <translation>Edge light falloff: sets ‘Left’, from dark to bright.</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>tooltip LI HSL Sättigung</source>
        <translation>Hue, saturation, exposure: sets ‘Saturation’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Stärke</source>
        <translation>Airbag: sets ‘Distortion’, from none to high.</translation>
    </message>
    <message>
        <source>tooltip AR Border Randfarbe</source>
        <translation>Frame: picks the ‘Edge colour’ colour.</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Glättung</source>
        <translation>Sets ‘Right’, from dark to bright.</translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation>Rays</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zoom</source>
        <translation>Straighten horizon: sets ‘Zoom’, from 1:1 to 2×.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Color</source>
        <translation>Reduce sky noise: picks the ‘Sky colour’ colour.</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Position</source>
        <translation>Mask – Vignette: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Gamma correction</translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation>Hue, saturation, exposure</translation>
    </message>
    <message>
        <source>2-fach</source>
        <translation>2×</translation>
    </message>
    <message>
        <source>tooltip EH DitherFS Intensität</source>
        <translation>Dither (Floyd–Steinberg): sets ‘Intensity’, from low to strong.</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung (Farbe)</source>
        <translation>Gaussian blur (colour)</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Himmelsfarben</source>
        <translation>Sky colours</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Schatten</source>
        <translation>Texture (toning): sets ‘Shadows’, from deep to bleach.</translation>
    </message>
    <message>
        <source>links</source>
        <translation>left</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Intensität</source>
        <translation>Texture (light): sets ‘Intensity’.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Sättigung</source>
        <translation>Psychedelic: sets ‘Saturation’.</translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation>Manual white balance</translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation>Texture (toning)</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Unschärfe</source>
        <translation>Bokeh: sets ‘Blur’, from low to high.</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>matt</source>
        <translation>matte</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Belichtung</source>
        <translation>Texture (projection): sets ‘Exposure’, from short to long.</translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation>Channel mixer</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Schärfe</source>
        <translation>Dilation: sets ‘Sharpness’, from soft to sharp.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Radius</source>
        <translation>Noise reduction (colour): sets ‘Radius’, from low to high.</translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation>Noise reduction (min/max)</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Gelb</source>
        <translation>Colour palette: sets ‘Yellow’, from weak to strong.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Farbton</source>
        <translation>Psychedelic: sets ‘Hue’.</translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation>Neon glow</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Farbton</source>
        <translation>Lens flare: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Schärfegrenze</source>
        <translation>Tilt-shift: the ‘Focus limit’ line: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation>Correct perspective</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Iteration</source>
        <translation>Fractal grain: sets ‘Iterations’.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Qualität</source>
        <translation>Noise reduction luminance (HD): sets ‘Quality’, from 1 to 10.</translation>
    </message>
    <message>
        <source>tooltip LI WeighedBW Spreizung</source>
        <translation>Weighted black/white point: sets ‘Spread’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Softness</source>
        <translation>Neon glow: sets ‘Softness’, from low to high.</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Rotanteil</source>
        <translation>Colour channel blur: sets ‘Red share’, from weak to strong.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensity</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Leuchten</source>
        <translation>Sets ‘Top’, from dark to bright.</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Lichter</source>
        <translation>Polarising filter: sets ‘Highlights’, from normal to bright.</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychedelic</translation>
    </message>
    <message>
        <source>tooltip AR ColorSolarize Stärke</source>
        <translation>Solarise: sets ‘Strength’.</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparency</translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation>Weighted black/white point</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske invertieren</source>
        <translation>Inverts the mask.</translation>
    </message>
    <message>
        <source>tooltip LI HSL Belichtung</source>
        <translation>Hue, saturation, exposure: sets ‘Exposure’, from low to high.</translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation>Edge light falloff</translation>
    </message>
    <message>
        <source>tooltip LI HSL Farbton</source>
        <translation>Hue, saturation, exposure: sets ‘Hue’, from rotate left to rotate right.</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Position</source>
        <translation>Foil: the ‘Position’ point: drag it in the image to where you want it.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Maskierung</source>
        <translation>A curve that sets how strongly the step acts at each brightness.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Organisches Grün</source>
        <translation>Mask – Natural green: sets ‘Natural green’.</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Feinheit</source>
        <translation>Texture (paper): sets ‘Fineness’, from coarse to fine.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske glätten</source>
        <translation>Smooths the edges of the mask.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Farbton</source>
        <translation>Vignetting: picks the ‘Hue’ colour.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske anzeigen</source>
        <translation>Overlays the mask on the image so you can check it.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Größe</source>
        <translation>Texture (dust): sets ‘Size’.</translation>
    </message>
    <message>
        <source>Spiegelung oben-unten</source>
        <translation>Mirror top–bottom</translation>
    </message>
    <message>
        <source>Detailtiefe</source>
        <translation>Detail depth</translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation>Tilt-shift</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation>Noise reduction luminance (HD)</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Grün</source>
        <translation>Colour channel curve: the ‘Green’ curve: click and drag to shape it.</translation>
    </message>
    <message>
        <source>tooltip SM RadialBlur Länge</source>
        <translation>Radial blur: sets ‘Length’, from short to long.</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Load this undo point</translation>
    </message>
    <message>
        <source>tooltip Timeline-Notiz editieren</source>
        <translation>Edit the note of this undo point</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Delete this undo point</translation>
    </message>
    <message>
        <source>Undo-Eintrag</source>
        <translation>undo entry</translation>
    </message>
    <message>
        <source>Undo-Einträge</source>
        <translation>undo entries</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>available</translation>
    </message>
    <message>
        <source>Notiz eintragen</source>
        <translation>Enter note</translation>
    </message>
    <message>
        <source>Geben Sie eine Notiz ein:</source>
        <translation>Enter a note:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation>Delete undo point</translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation>Do you really want to delete this undo point?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Der Undo-Punkt konnte nicht gelöscht werden:</source>
        <translation>The undo point could not be deleted:</translation>
    </message>
    <message>
        <source>Die Undo-Punkte konnten nicht umbenannt werden:</source>
        <translation>The undo points could not be renamed:</translation>
    </message>
    <message>
        <source>Die Notiz konnte nicht gespeichert werden:</source>
        <translation>The note could not be saved:</translation>
    </message>
</context>
<context>
    <name>CCropBottomControls</name>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation>Scale and save</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Close without saving</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Close without cropping</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Crop every image of the exposure series</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Reset all crop settings</translation>
    </message>
    <message>
        <source>tooltip Crop Window Skalieren und Speichern</source>
        <translation>Choose a smaller target size and save</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Accept the crop and save</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Apply</translation>
    </message>
</context>
<context>
    <name>CCropSubtitleControls</name>
    <message>
        <source>Texteingabe</source>
        <translation>Caption</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Dark background behind the text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Large text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Medium text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Small text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Text at the bottom</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Text at the top</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Text written into the saved image</translation>
    </message>
</context>
<context>
    <name>CCropTopControls</name>
    <message>
        <source>(hoch)</source>
        <translation>(portrait)</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_C4</source>
        <translation>C4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_D4</source>
        <translation>D4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Foto</source>
        <translation>Photo print</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free</source>
        <translation>Free</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB</source>
        <translation>User-defined</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB_Fixed</source>
        <translation>Image aspect ratio</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Goldener_Schnitt</source>
        <translation>Golden ratio</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Instamatic_Filme</source>
        <translation>Instamatic film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
        <translation>Half-frame 35 mm</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Minox_Filme</source>
        <translation>Minox film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Gross</source>
        <translation>Medium format 6 x 9</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
        <translation>Medium format 6 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
        <translation>Medium format 4.5 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
        <translation>Medium format 6 x 7</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Monitor</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Pocket_Film</source>
        <translation>Pocket film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Portraet</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte</source>
        <translation>Postcard</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_Gross</source>
        <translation>Large postcard</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US</source>
        <translation>US postcard</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
        <translation>Large US postcard</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Aspect ratio of the crop</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value A</source>
        <translation>Aspect ratio: width</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value B</source>
        <translation>Aspect ratio: height</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Crop</source>
        <translation>Crop symmetric about the centre</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Marking</source>
        <translation>Mark the centre</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Guide lines in thirds</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral</source>
        <translation>Golden spiral</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
        <translation>Mirror the golden spiral left to right</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
        <translation>Mirror the golden spiral top to bottom</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Guide lines at the golden section</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>No guide lines</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset Aspect Ratio</source>
        <translation>Reset the selection to the aspect ratio</translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>%1 x %2  Pixel  (%3 Megapixel)</source>
        <translation>%1 x %2  pixels  (%3 megapixels)</translation>
    </message>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Crop the exposure series</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Crop and save the image</translation>
    </message>
    <message>
        <source>tooltip Crop Window Image Crop Size</source>
        <translation>Size of the crop in the full image</translation>
    </message>
</context>
<context>
    <name>CScaleAndSaveWindow</name>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>Auflösung:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>Crop Window Scale Parameter Headline</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>Crop Window Scale User Parameter Headline</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1024</source>
        <translation>Screen, height 1024</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1080</source>
        <translation>Screen, height 1080</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1200</source>
        <translation>Screen, height 1200</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1440</source>
        <translation>Screen, height 1440</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_2160</source>
        <translation>Screen, height 2160</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_480</source>
        <translation>Screen, height 480</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_600</source>
        <translation>Screen, height 600</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_768</source>
        <translation>Screen, height 768</translation>
    </message>
    <message>
        <source>ScalePresetNone</source>
        <translation>No scaling</translation>
    </message>
    <message>
        <source>ScalePresetUser</source>
        <translation>Custom size</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Facebook_1200</source>
        <translation>Facebook, width 1200</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_1600</source>
        <translation>Flickr, width 1600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_2048</source>
        <translation>Flickr, width 2048</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Instagram_1080</source>
        <translation>Instagram, width 1080</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn1_1536</source>
        <translation>LinkedIn, width 1536</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_646</source>
        <translation>LinkedIn, width 646</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_974</source>
        <translation>LinkedIn, width 974</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1024</source>
        <translation>Screen, width 1024</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1280</source>
        <translation>Screen, width 1280</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1600</source>
        <translation>Screen, width 1600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_2560</source>
        <translation>Screen, width 2560</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_3840</source>
        <translation>Screen, width 3840</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_800</source>
        <translation>Screen, width 800</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_1000</source>
        <translation>Pinterest, width 1000</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_600</source>
        <translation>Pinterest, width 600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_400</source>
        <translation>Twitter, width 400</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_600</source>
        <translation>Twitter, width 1500</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_1280</source>
        <translation>Xing, width 1280</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_984</source>
        <translation>Xing, width 984</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Youtube_800</source>
        <translation>YouTube, width 800</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_1</source>
        <translation>1 megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_10</source>
        <translation>10 megapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_2</source>
        <translation>2 megapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_20</source>
        <translation>20 megapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_5</source>
        <translation>5 megapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_50</source>
        <translation>50 megapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area_100</source>
        <translation>A hundredth of the area</translation>
    </message>
    <message>
        <source>ScalePreset_Area_16</source>
        <translation>A sixteenth of the area</translation>
    </message>
    <message>
        <source>ScalePreset_Area_2</source>
        <translation>Half the area</translation>
    </message>
    <message>
        <source>ScalePreset_Area_25</source>
        <translation>A twenty-fifth of the area</translation>
    </message>
    <message>
        <source>ScalePreset_Area_4</source>
        <translation>A quarter of the area</translation>
    </message>
    <message>
        <source>ScalePreset_Area_9</source>
        <translation>A ninth of the area</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Facebook_820</source>
        <translation>Facebook, width 820</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Instagram_600</source>
        <translation>Instagram, width 600</translation>
    </message>
    <message>
        <source>ScalePresteWidth_LinkedIn_550</source>
        <translation>LinkedIn, width 550</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_1920</source>
        <translation>Screen, width 1920</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_640</source>
        <translation>Screen, width 640</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Twitter_1024</source>
        <translation>Twitter, width 1024</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Youtube_2560</source>
        <translation>YouTube, width 2560</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation>Scale and save</translation>
    </message>
    <message>
        <source>Skalierung:</source>
        <translation>Scale:</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Abbrechen</source>
        <translation>Back to the crop</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Height Value</source>
        <translation>Target height in pixels</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Percent Value</source>
        <translation>Scale in percent of the crop size</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Presets</source>
        <translation>Presets of the target size</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Speichern</source>
        <translation>Save at the chosen size</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Width Value</source>
        <translation>Target width in pixels</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>CSuRe_InfoAera</name>
    <message>
        <source>Compare Window Original Image FAMILY_LUMORA</source>
        <translation>Original image</translation>
    </message>
    <message>
        <source>Compare Window Processed Image FAMILY_LUMORA</source>
        <translation>Processed image</translation>
    </message>
</context>
<context>
    <name>CSuRe_PageControls</name>
    <message>
        <source>Compare Window Discard</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>tooltip Compare Window Discard</source>
        <translation>Discards the result.</translation>
    </message>
    <message>
        <source>Compare Window Accept</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Compare Window Accept</source>
        <translation>Closes the compare window.</translation>
    </message>
</context>
<context>
    <name>CSuRe_TopControls</name>
    <message>
        <source>Zoom Strength 0</source>
        <translation>2x</translation>
    </message>
    <message>
        <source>Zoom Strength 1</source>
        <translation>3x</translation>
    </message>
    <message>
        <source>Zoom Strength 2</source>
        <translation>4x</translation>
    </message>
    <message>
        <source>Zoom Strength 3</source>
        <translation>5x</translation>
    </message>
    <message>
        <source>Zoom Strength 4</source>
        <translation>6x</translation>
    </message>
    <message>
        <source>Zoom Strength 5</source>
        <translation>7x</translation>
    </message>
    <message>
        <source>Zoom Strength 6</source>
        <translation>8x</translation>
    </message>
    <message>
        <source>Zoom Strength 7</source>
        <translation>9x</translation>
    </message>
    <message>
        <source>Zoom Strength 8</source>
        <translation>10x</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode1</source>
        <translation>Split view: original left, processed right.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode0</source>
        <translation>Split view: processed left, original right.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode3</source>
        <translation>Side by side: original left, processed right.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode2</source>
        <translation>Side by side: processed left, original right.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Radar</source>
        <translation>Shows an overview of the whole image with the visible part.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom</source>
        <translation>Switches the loupe under the pointer on or off.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Strength</source>
        <translation>Magnification of the loupe.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode0</source>
        <translation>Loupe centred on the pointer.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode1</source>
        <translation>Loupe beside the pointer.</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama Viewer</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Restores the starting view: a slow turn and zoom 1.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Inverts the vertical mouse direction.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Inverts the horizontal mouse direction.</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Automatic flight around the panorama.</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Closes the panorama viewer.</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Combine presets</translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Preset A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Preset B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>The first preset of the combination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>The second preset of the combination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>The result of the combination</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Combine</translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation>Combine the presets</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation>Cancel the combination</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>&lt;b&gt;Combine presets&lt;/b&gt;&lt;br/&gt;The new preset holds all effects of preset A followed by all effects of preset B. &quot;Combine&quot; saves it as a user preset under a name of your choice.</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Enter a name:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die Voreinstellung konnte nicht gespeichert werden.</source>
        <translation>The preset could not be saved.</translation>
    </message>
</context>
<context>
    <name>PPFilmTypePanel</name>
    <message>
        <source>Kein Filmtyp</source>
        <translation>No film type</translation>
    </message>
    <message>
        <source>Farbnegativ 100 - natürlich</source>
        <translation>Colour negative 100 - natural</translation>
    </message>
    <message>
        <source>Farbnegativ 200 - warm</source>
        <translation>Colour negative 200 - warm</translation>
    </message>
    <message>
        <source>Farbnegativ 400 - Porträt</source>
        <translation>Colour negative 400 - portrait</translation>
    </message>
    <message>
        <source>Farbnegativ 800 - Reportage</source>
        <translation>Colour negative 800 - reportage</translation>
    </message>
    <message>
        <source>Farbnegativ 1600 - Nacht</source>
        <translation>Colour negative 1600 - night</translation>
    </message>
    <message>
        <source>Diafilm 50 - brillant</source>
        <translation>Slide film 50 - brilliant</translation>
    </message>
    <message>
        <source>Diafilm 100 - neutral</source>
        <translation>Slide film 100 - neutral</translation>
    </message>
    <message>
        <source>Diafilm 100 - kühl</source>
        <translation>Slide film 100 - cool</translation>
    </message>
    <message>
        <source>Diafilm cross-entwickelt</source>
        <translation>Slide film cross-processed</translation>
    </message>
    <message>
        <source>Schwarzweiß 100 - fein</source>
        <translation>Black and white 100 - fine</translation>
    </message>
    <message>
        <source>Schwarzweiß 400 - klassisch</source>
        <translation>Black and white 400 - classic</translation>
    </message>
    <message>
        <source>Schwarzweiß 3200 - körnig</source>
        <translation>Black and white 3200 - grainy</translation>
    </message>
    <message>
        <source>Schwarzweiß - weich</source>
        <translation>Black and white - soft</translation>
    </message>
    <message>
        <source>Schwarzweiß - Rotfilter</source>
        <translation>Black and white - red filter</translation>
    </message>
    <message>
        <source>Sepia - Kupfer</source>
        <translation>Sepia - copper</translation>
    </message>
    <message>
        <source>Selen - kühl</source>
        <translation>Selenium - cool</translation>
    </message>
    <message>
        <source>Vergilbter Abzug</source>
        <translation>Yellowed print</translation>
    </message>
    <message>
        <source>Sofortbild</source>
        <translation>Instant film</translation>
    </message>
    <message>
        <source>Verblasster Film</source>
        <translation>Faded film</translation>
    </message>
    <message>
        <source>Infrarot - Falschfarben</source>
        <translation>Infrared - false colour</translation>
    </message>
    <message>
        <source>Infrarot - Schwarzweiß</source>
        <translation>Infrared - black and white</translation>
    </message>
    <message>
        <source>Bleichbadüberbrückung</source>
        <translation>Bleach bypass</translation>
    </message>
    <message>
        <source>Kino - Blaugrün und Orange</source>
        <translation>Cinema - teal and orange</translation>
    </message>
</context>
<context>
    <name>HDRLutArea</name>
    <message>
        <source>Die LUT des Projekts ist beschädigt und wurde nicht geladen.</source>
        <translation>The project&apos;s LUT is damaged and was not loaded.</translation>
    </message>
</context>
</TS>
