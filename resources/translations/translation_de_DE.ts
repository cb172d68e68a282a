<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="de_DE">
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>Compare Window</source>
        <translation>Vergleichsfenster</translation>
    </message>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Vertikale Trennlinie</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Horizontale Trennlinie</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Diagonale Trennlinie (von rechts oben nach links unten)</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Diagonale Trennlinie (von links oben nach rechts unten)</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Vorher- und Nachher-Bild tauschen die Seiten</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Helligkeitsmarkierung ein/aus</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Markierten Helligkeitsbereich wechseln: um die Schwellen, zwischen den Schwellen, außerhalb der Schwellen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Untere und obere Helligkeitsschwelle; ein Doppelklick setzt einen Regler zurück</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation>Die geladene Bilddatei hat eine zu geringe Auflösung.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>Die geladene Bilddatei hat nicht die passene Auflösung.</translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation>Bild wird vorbereitet</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation>Es konnten nicht alle Bilder geladen werden.</translation>
    </message>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation>Berechne Rotate-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation>Berechne Verschiebungs-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation>Berechne Zoom-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation>Berechne Detail-Bildausrichtung</translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation>Berechne Mikrodetail-Bildausrichtung</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>wurde erfolgreich ausgerichtet</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>nicht genug freier Speicher verfügbar</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>enthält einen Leerzeiger</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>enthält zu wenig Information</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>benötigt keine Ausrichtung</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>erreichte keine Verbesserung</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Berechne Bildausrichtung</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Masterbild wird temporär umbelichtet</translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation>wird temporär umbelichtet</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Unnötige Bereiche werden entfernt</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Masterbild wird wieder hergestellt</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Erstelle Preview Belichtungsreihe</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Ermittle Geisterbilder</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Glätte Geisterbildbereiche</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Berechne HDR-Bild</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Erzeuge Gewichtungsmaps</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Fusioniere Belichtungsreihe</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>HDR-Berechnung abgeschlossen</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Berechne Belichtungsreihen Optimierung</translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Belichtungen werden ermittelt</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Belichtungsreihen Optimierung abgeschlossen</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Speichere Projektdatei.</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Belichtungsreihenbild wird komprimiert</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Bitte Geduld</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Dateifehler:</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>Eine Datei konnte nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Projekt gespeichert</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Lade Projektdatei.</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Projekt konnte nicht geladen werden</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Belichtungsreihenbild wird dekomprimiert</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Erzeuge Previewbilder</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Erzeuge synthetische Bilder</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Projekt geladen</translation>
    </message>
    <message>
        <source>Das Pixelformat der Bilddatei wird nicht unterstützt.</source>
        <translation>Das Pixelformat der Bilddatei wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>Berechnung fehlgeschlagen:</source>
        <translation>Berechnung fehlgeschlagen:</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Einleitung</source>
        <translation>Die aktiven Bilder der Belichtungsreihe wurden auf Helligkeit und Schärfe untersucht.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Nur 1 Bild aktiv</source>
        <translation>Es ist nur ein Bild aktiv: Es gibt nichts zu vergleichen.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Es wurden keine Auffälligkeiten in den aktiven Bildern der Belichtungsreihe gefunden.</source>
        <translation>In den aktiven Bildern der Belichtungsreihe wurden keine Auffälligkeiten gefunden.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -2</source>
        <translation>sehr dunkel</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -1</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 1</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 2</source>
        <translation>sehr hell</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 1</source>
        <translation>leicht unscharf</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 2</source>
        <translation>unscharf</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: BildNr</source>
        <translation>Bild Nr.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: mind. 1 Bild aktiv</source>
        <translation>Mindestens ein Bild bleibt immer aktiv.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren</source>
        <translation>Unscharfe Bilder deaktivieren</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren</source>
        <translation>Belichtungsprobleme deaktivieren</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Alle entfernen</source>
        <translation>Alle deaktivieren</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Window Caption</source>
        <translation>Analyse der Belichtungsreihe</translation>
    </message>
    <message>
        <source>Gewichtsbasiert</source>
        <translation>Gewichtsbasiert</translation>
    </message>
    <message>
        <source>Inhaltsbasiert</source>
        <translation>Inhaltsbasiert</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Methode auswählen?</source>
        <translation>Methode auswählen?</translation>
    </message>
    <message>
        <source>Welche Methode wollen Sie für die Signifikanzprüfung anwenden?</source>
        <translation>Welche Methode wollen Sie für die Signifikanzprüfung anwenden?</translation>
    </message>
    <message>
        <source>Keine ungenutzten Bilder gefunden</source>
        <translation>Keine ungenutzten Bilder gefunden</translation>
    </message>
    <message>
        <source>Es konnten keine ungenutzten Bilder gefunden werden.</source>
        <translation>Es konnten keine ungenutzten Bilder gefunden werden.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Ungenutztes Bild entfernen?</source>
        <translation>Ungenutztes Bild entfernen?</translation>
    </message>
    <message>
        <source>Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?</source>
        <translation>Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?</translation>
    </message>
    <message>
        <source>Ungenutzte Bilder entfernen?</source>
        <translation>Ungenutzte Bilder entfernen?</translation>
    </message>
    <message>
        <source>Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?</source>
        <translation>Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?</translation>
    </message>
    <message>
        <source>Neu Laden</source>
        <translation>Neu laden</translation>
    </message>
    <message>
        <source>Nicht neu laden</source>
        <translation>Nicht neu laden</translation>
    </message>
    <message>
        <source>Reduzierte Bildasequenz laden?</source>
        <translation>Reduzierte Bildsequenz laden?</translation>
    </message>
    <message>
        <source>Wollen Sie die reduzierte Bildsequenz erneut einladen?</source>
        <translation>Wollen Sie die reduzierte Bildsequenz erneut einladen?</translation>
    </message>
    <message>
        <source>LUT Databank Ordner festlegen</source>
        <translation>LUT-Datenbank-Ordner festlegen</translation>
    </message>
    <message>
        <source>Möchten Sie den LUT Datenbank Ordner neu festlegen?</source>
        <translation>Möchten Sie den LUT Datenbank Ordner neu festlegen?</translation>
    </message>
    <message>
        <source>Standardordner</source>
        <translation>Standardordner</translation>
    </message>
    <message>
        <source>Ordner festlegen</source>
        <translation>Ordner festlegen</translation>
    </message>
    <message>
        <source>Letzte Einstellungen verwenden</source>
        <translation>Letzte Einstellungen verwenden</translation>
    </message>
    <message>
        <source>Möchten Sie die letzten Einstellungen des Stacking-Moduls erneut verwenden?</source>
        <translation>Möchten Sie die letzten Einstellungen des Stacking-Moduls erneut verwenden?</translation>
    </message>
    <message>
        <source>Letzte Einstellungen</source>
        <translation>Letzte Einstellungen</translation>
    </message>
    <message>
        <source>Neue Einstellungen</source>
        <translation>Neue Einstellungen</translation>
    </message>
    <message>
        <source>Bildsequenz stapeln</source>
        <translation>Bildsequenz stapeln</translation>
    </message>
    <message>
        <source>Welche Art von Bildern wollen Sie stapeln?</source>
        <translation>Welche Art von Bildern wollen Sie stapeln?</translation>
    </message>
    <message>
        <source>Biasframes</source>
        <translation>Biasframes</translation>
    </message>
    <message>
        <source>Darkframes</source>
        <translation>Darkframes</translation>
    </message>
    <message>
        <source>Flatframes</source>
        <translation>Flatframes</translation>
    </message>
    <message>
        <source>Lightframes</source>
        <translation>Lightframes</translation>
    </message>
    <message>
        <source>Schärfe-Prüfung berechnen?</source>
        <translation>Schärfe-Prüfung berechnen?</translation>
    </message>
    <message>
        <source>Möchten Sie eine Schärfeprüfung berechnen lassen?</source>
        <translation>Möchten Sie eine Schärfeprüfung berechnen lassen?</translation>
    </message>
    <message>
        <source>Schärfe prüfen</source>
        <translation>Schärfe prüfen</translation>
    </message>
    <message>
        <source>keine Prüfung</source>
        <translation>keine Prüfung</translation>
    </message>
    <message>
        <source>Welche Schärfegrenze möchten Sie festlegen?</source>
        <translation>Welche Schärfegrenze möchten Sie festlegen?</translation>
    </message>
    <message>
        <source>Schärfegrenze festlegen</source>
        <translation>Schärfegrenze festlegen</translation>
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
        <translation>nicht entfernen</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Belichtungsreihe erzeugen</translation>
    </message>
    <message>
        <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
        <translation>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</translation>
    </message>
    <message>
        <source>Drei</source>
        <translation>Drei</translation>
    </message>
    <message>
        <source>Fünf</source>
        <translation>Fünf</translation>
    </message>
    <message>
        <source>Sieben</source>
        <translation>Sieben</translation>
    </message>
    <message>
        <source>Neun</source>
        <translation>Neun</translation>
    </message>
    <message>
        <source>Elf</source>
        <translation>Elf</translation>
    </message>
    <message>
        <source>Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?</source>
        <translation>Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?</translation>
    </message>
    <message>
        <source>Welches Verfahren soll verwendet werden?</source>
        <translation>Welches Verfahren soll verwendet werden?</translation>
    </message>
    <message>
        <source>Belichtung (EV)</source>
        <translation>Belichtung (EV)</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Gamma Korrektur</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Video in Bildsequenz umwandeln</translation>
    </message>
    <message>
        <source>Video als Sequenz einladen Warnungen</source>
        <translation>Die Umwandlung schreibt jedes Bild des Videos als eigene Bilddatei in einen neuen Ordner neben dem Video. Lange Videos brauchen viel Speicherplatz und Zeit.</translation>
    </message>
    <message>
        <source>Akzeptieren</source>
        <translation>Akzeptieren</translation>
    </message>
    <message>
        <source>Bildvorbereitung anzeigen</source>
        <translation>Bildvorbereitung anzeigen</translation>
    </message>
    <message>
        <source>Wollen Sie die Bildvorbeitung öffnen?</source>
        <translation>Wollen Sie die Bildvorbereitung öffnen?</translation>
    </message>
    <message>
        <source>ohne Bildvorbereitung</source>
        <translation>ohne Bildvorbereitung</translation>
    </message>
    <message>
        <source>mit Bildvorbereitung</source>
        <translation>mit Bildvorbereitung</translation>
    </message>
    <message>
        <source>Bildformat wählen</source>
        <translation>Bildformat wählen</translation>
    </message>
    <message>
        <source>In welchem Bildformat möchten Sie die Bildsequenz erzeugen?</source>
        <translation>In welchem Bildformat möchten Sie die Bildsequenz erzeugen?</translation>
    </message>
    <message>
        <source>Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?</source>
        <translation>Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?</translation>
    </message>
    <message>
        <source>Bildsequenz aus Video direkt einladen?</source>
        <translation>Bildsequenz aus Video direkt einladen?</translation>
    </message>
    <message>
        <source>Jedes Bild</source>
        <translation>Jedes Bild</translation>
    </message>
    <message>
        <source>Jedes 2-te Bild</source>
        <translation>Jedes 2-te Bild</translation>
    </message>
    <message>
        <source>Jedes 5-te Bild</source>
        <translation>Jedes 5-te Bild</translation>
    </message>
    <message>
        <source>Jedes 10-te Bild</source>
        <translation>Jedes 10-te Bild</translation>
    </message>
    <message>
        <source>Jedes 30-te Bild</source>
        <translation>Jedes 30-te Bild</translation>
    </message>
    <message>
        <source>Jedes 50-te Bild</source>
        <translation>Jedes 50-te Bild</translation>
    </message>
</context>
<context>
    <name>CGePaBottomControls</name>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Alle Geometrien löschen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Positive Geometrie hinzufügen (der Effekt wirkt innerhalb)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Negative Geometrie hinzufügen (der Effekt wird innerhalb entfernt)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Gewählte Geometrie umkehren (positiv/negativ)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Gewählte Geometrie duplizieren</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Gewählte Geometrie löschen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Alle Geometrien umkehren</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>Keine Geometrien darstellen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>Nur die gewählte Geometrie darstellen (Rechtsklick: Darstellungsstärke)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Alle Geometrien darstellen (Rechtsklick: Darstellungsstärke)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Nächste Geometrie wählen</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Vorherige Geometrie wählen</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Geometrie-Editor schließen</translation>
    </message>
    <message>
        <source>Darstellung stark</source>
        <translation>Darstellung stark</translation>
    </message>
    <message>
        <source>Darstellung normal</source>
        <translation>Darstellung normal</translation>
    </message>
    <message>
        <source>Darstellung schwach</source>
        <translation>Darstellung schwach</translation>
    </message>
</context>
<context>
    <name>CGePaTopControls</name>
    <message>
        <source>Rundung</source>
        <translation>Rundung</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Form der Geometrie: von der Raute über die Ellipse zum Rechteck</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Weich</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Scharf</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Härte des Randes der Geometrie</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Gering</source>
        <translation>Gering</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Stärke der Geometrie</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Geometrie-Editor</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Alle Geometrien löschen</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation>Sollen alle Geometrien wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation>Ladevorgang</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Lade Bild</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Prüfe Datei</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Datei ist kein Bild</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Datei konnte nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Texturauswahl</translation>
    </message>
</context>
<context>
    <name>GUI::CLineEdit</name>
    <message>
        <source>tooltip LineEdit Clear Button</source>
        <translation>Eingabe löschen</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation>Varianten-Browser</translation>
    </message>
    <message>
        <source>Taste [Entf] zum Entfernen einer Variante</source>
        <translation>Taste [Entf] zum Entfernen einer Variante</translation>
    </message>
    <message>
        <source>Komprimieren</source>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser komprimieren</source>
        <translation>Die markierten Varianten ausblenden und die übrigen zusammenrücken</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser zurücksetzen</source>
        <translation>Alle Varianten wieder anzeigen und die Ansicht zurücksetzen</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation>Browser schließen</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Den Browser ohne Auswahl schließen</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation>Betriebssystem</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Client-Version</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation>Ein schwerwiegender Speicherfehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation>Ein schwerwiegender Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</translation>
    </message>
</context>
<context>
    <name>HDRExifDockwidget</name>
    <message>
        <source>GPS auf Google Maps öffnen</source>
        <translation>GPS auf Google Maps öffnen</translation>
    </message>
    <message>
        <source>tooltip GPS auf Google Maps öffnen</source>
        <translation>Öffnet die GPS-Position der Aufnahme in einer Webkarte</translation>
    </message>
</context>
<context>
    <name>HDRGradientWindow</name>
    <message>
        <source>Select a Gradient Preset</source>
        <translation>Verlaufsvorgabe auswählen</translation>
    </message>
    <message>
        <source>Tooltip GradientButtonPreset auswählen</source>
        <translation>Diesen Verlauf auf die Geometrie anwenden</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Fenster schließen</source>
        <translation>Fenster schließen</translation>
    </message>
</context>
<context>
    <name>HDRGrainDefaultWindow</name>
    <message>
        <source>Select a GrainDefault Preset</source>
        <translation>Kornvorgabe auswählen</translation>
    </message>
    <message>
        <source>Welchen GrainDefault-Stil bevorzugen Sie?</source>
        <translation>Welchen Kornstil bevorzugen Sie?</translation>
    </message>
    <message>
        <source>GrainDefault 1 Name</source>
        <translation>Ohne Filmkorn</translation>
    </message>
    <message>
        <source>GrainDefault 2 Name</source>
        <translation>Mit Filmkorn</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton inaktiv auswählen</source>
        <translation>Bilder ohne Filmkorn</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton aktiv auswählen</source>
        <translation>Bilder mit Filmkorn</translation>
    </message>
</context>
<context>
    <name>HDRHistogramDockWidget</name>
    <message>
        <source>Luminanz</source>
        <translation>Luminanz</translation>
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
        <translation>kumulativ</translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Luminanzkurve im Histogramm anzeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Rotanteil im Histogramm anzeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Grünanteil im Histogramm anzeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Blauanteil im Histogramm anzeigen</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Histogramm aufsummiert (kumulativ) anzeigen</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Verkleinern</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Bild einpassen</source>
        <translation>Bild einpassen</translation>
    </message>
    <message>
        <source>Originalgröße 1:1</source>
        <translation>Originalgröße 1:1</translation>
    </message>
    <message>
        <source>SPEICHERN</source>
        <translation>SPEICHERN</translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation>Vorschaumodus an/aus</translation>
    </message>
    <message>
        <source>Echtzeitberechnung an/aus</source>
        <translation>Echtzeitberechnung an/aus</translation>
    </message>
    <message>
        <source>neu berechnen</source>
        <translation>neu berechnen</translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Glatte Skalierung des angezeigten Bildes an/aus</translation>
    </message>
    <message>
        <source>Grenzpixel anzeigen</source>
        <translation>Grenzpixel anzeigen</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Zoomfaktor</source>
        <translation>Zoomfaktor</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>kleiner</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>größer</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>passende Größe</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Zusatzfunktionen ein-/ausblenden</translation>
    </message>
    <message>
        <source>Belichtungsreihe zuschneiden</source>
        <translation>Belichtungsreihe zuschneiden</translation>
    </message>
    <message>
        <source>horizontal spiegeln COLOR SILVER</source>
        <translation>horizontal spiegeln</translation>
    </message>
    <message>
        <source>vertikal spiegeln COLOR SILVER</source>
        <translation>vertikal spiegeln</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen COLOR SILVER</source>
        <translation>90 Grad nach links drehen</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen COLOR SILVER</source>
        <translation>90 Grad nach rechts drehen</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Informationen</translation>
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
        <translation>Update-Information</translation>
    </message>
    <message>
        <source>Sie benutze die aktuelle Version</source>
        <translation>Sie benutze die aktuelle Version</translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation>Zum Download bitte den Link anklicken</translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar</source>
        <translation>Eine neue Version ist verfügbar</translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <translation>CODE_HOMEPAGEURL</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation>Neuigkeiten</translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Belichtungsreihe</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>HDR Algorithmen</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>Exif-Informationen</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>HDR-Histogramm</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Expertenmodus</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>Lumora Quorvane Start</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;center&gt;&lt;p&gt;&lt;img src=&quot;images/startup.png&quot;&gt;&lt;/p&gt;&lt;h2&gt;Willkommen bei Lumora&lt;/h2&gt;&lt;p&gt;Laden Sie eine Belichtungsreihe oder ein einzelnes Foto, um zu beginnen.&lt;br/&gt;Ziehen Sie Ihre Bilder einfach in dieses Fenster.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;&lt;/center&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Lumora-Quorvane Projektdatei</source>
        <translation>Lumora-Quorvane Projektdatei</translation>
    </message>
    <message>
        <source>Interface zurücksetzen</source>
        <translation>Interface zurücksetzen</translation>
    </message>
    <message>
        <source>Sollen alle Interfaceeinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Sollen alle Interfaceeinstellungen auf Standardwerte zurückgesetzt werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Projekt öffnen...</translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation>Beispiel laden</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Projekt speichern unter...</translation>
    </message>
    <message>
        <source>lumora quorvane Einzelbild laden...</source>
        <translation>lumora quorvane Einzelbild laden...</translation>
    </message>
    <message>
        <source>Bilddaten-Browser...</source>
        <translation>Bilddaten-Browser...</translation>
    </message>
    <message>
        <source>History anzeigen...</source>
        <translation>Verlauf anzeigen...</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Ergebnisbild speichern...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Ergebnisbild drucken...</translation>
    </message>
    <message>
        <source>Ergebnisbild in die Zwischenablage...</source>
        <translation>Ergebnisbild in die Zwischenablage...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;quorvane&apos;-Produktfamilie.</source>
        <translation>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;quorvane&apos;-Produktfamilie.</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;quorvane&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Wählen Sie eine Anwendung der &apos;quorvane&apos;-Produktfamilie für die Übertragung.</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Ergebnisbild extern öffnen</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen...</source>
        <translation>Belichtungsreihe erzeugen...</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Undopunkt setzen</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Undopunkt holen</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Bildsequenz Player</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama Viewer</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Vergleichsfenster</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>RAW-Anpassungen</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tonemapping/Post-Processing</translation>
    </message>
    <message>
        <source>RAW-Entwicklung lumora...</source>
        <translation>RAW-Entwicklung lumora...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Fenster zurücksetzen</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Einstellungen...</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Berechnungseinstellungen</source>
        <translation>Berechnungseinstellungen</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Stapelverarbeitung...</translation>
    </message>
    <message>
        <source>Neutral Homepage</source>
        <translation>Homepage</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Benchmark</translation>
    </message>
    <message>
        <source>Updateprüfung</source>
        <translation>Updateprüfung</translation>
    </message>
    <message>
        <source>Über dieses Programm...</source>
        <translation>Über dieses Programm...</translation>
    </message>
    <message>
        <source>Shortcut Window...</source>
        <translation>Tastenkürzel...</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>Exif</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Interface ein/ausblenden</translation>
    </message>
    <message>
        <source>StyleSheet 1</source>
        <translation>StyleSheet 1</translation>
    </message>
    <message>
        <source>StyleSheet 2</source>
        <translation>StyleSheet 2</translation>
    </message>
    <message>
        <source>StyleSheet 3</source>
        <translation>StyleSheet 3</translation>
    </message>
    <message>
        <source>StyleSheet 4</source>
        <translation>StyleSheet 4</translation>
    </message>
    <message>
        <source>StyleSheet 5</source>
        <translation>StyleSheet 5</translation>
    </message>
    <message>
        <source>StyleSheet 6</source>
        <translation>StyleSheet 6</translation>
    </message>
    <message>
        <source>StyleSheet 7</source>
        <translation>StyleSheet 7</translation>
    </message>
    <message>
        <source>StyleSheet free</source>
        <translation>Ohne StyleSheet</translation>
    </message>
    <message>
        <source>Fontsize 1</source>
        <translation>Schriftgröße 1</translation>
    </message>
    <message>
        <source>Fontsize 2</source>
        <translation>Schriftgröße 2</translation>
    </message>
    <message>
        <source>Fontsize 3</source>
        <translation>Schriftgröße 3</translation>
    </message>
    <message>
        <source>Fontsize 4</source>
        <translation>Schriftgröße 4</translation>
    </message>
    <message>
        <source>Fontsize 5</source>
        <translation>Schriftgröße 5</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Addon importieren</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Addon entfernen</translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation>Addon Informationen</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Projekte...</source>
        <translation>Projekte...</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Styles...</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Schriftart...</translation>
    </message>
    <message>
        <source>Defaultfont</source>
        <translation>Standardschriftart</translation>
    </message>
    <message>
        <source>Fontsize...</source>
        <translation>Schriftgröße...</translation>
    </message>
    <message>
        <source>E&amp;xtras</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation>&amp;Information</translation>
    </message>
    <message>
        <source>Add&amp;ons</source>
        <translation>Add&amp;ons</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Bildfunktionen</translation>
    </message>
    <message>
        <source>Einzelbild laden</source>
        <translation>Einzelbild laden</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht geladen werden:</source>
        <translation>Die Bilddatei konnte nicht geladen werden:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Rahmenfarbe: Ambient</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Rahmenfarbe: Graukarte</translation>
    </message>
    <message>
        <source>64-Bit</source>
        <translation>64-Bit</translation>
    </message>
    <message>
        <source>HomepageURL NEUTRAL</source>
        <translation>https://lumora.example.org/</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Dateifehler:</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>konnte nicht erstellt werden</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Speichern erfolgreich</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>wird als 8-Bit .tif gespeichert.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation>wird als 8-Bit .png gespeichert.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>wird als 8-Bit .jpg gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>wird als 16-Bit .tiff gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>wird als 16-Bit .png gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>wird als 16-Bit .jp2 gespeichert.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .ppm gespeichert.</source>
        <translation>wird als 16-Bit .ppm gespeichert.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>wird als HDR .hdr gespeichert.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>wird als OpenEXR .exr gespeichert.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>wird als 32-Bit .tif32 gespeichert.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>wird als 32-Bit .pfm gespeichert.</translation>
    </message>
    <message>
        <source>Rawformat Window...</source>
        <translation>Unterstützte RAW-Formate...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Informationsfenster</translation>
    </message>
    <message>
        <source>Es wird bereits ein Bild geladen</source>
        <translation>Es wird bereits ein Bild geladen</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher</source>
        <translation>Nicht genügend Speicher</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation>Projektdateien unvollständig.</translation>
    </message>
    <message>
        <source>Projektdatei ist beschädigt.</source>
        <translation>Projektdatei ist beschädigt.</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>Preview-Modus! Neu berechnen?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Preview-Modus! Neu berechnen für SendTo?</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation>Automatisch gespeichertes Projekt</translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Projektdateien sind nicht kompatibel.</translation>
    </message>
    <message>
        <source>Projektversion ist nicht kompatibel.</source>
        <translation>Projektversion ist nicht kompatibel.</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MyProject</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation>Projekt nicht gespeichert. Speichern?</translation>
    </message>
    <message>
        <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
        <translation>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</translation>
    </message>
    <message>
        <source>lumora quorvane Einzelbild laden</source>
        <translation>lumora quorvane Einzelbild laden</translation>
    </message>
    <message>
        <source>Bildsequenz laden</source>
        <translation>Bildsequenz laden</translation>
    </message>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Datei ist kein Bild</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Berechne Post Processing</translation>
    </message>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation>Ladevorgang abgelehnt</translation>
    </message>
    <message>
        <source>Der Ladevorgang konnte nicht während des Batch ausgeführt werden.</source>
        <translation>Der Ladevorgang konnte nicht während des Batch ausgeführt werden.</translation>
    </message>
    <message>
        <source>Während einer Berechnung können keine neue Bilddaten geladen werden.</source>
        <translation>Während einer Berechnung können keine neue Bilddaten geladen werden.</translation>
    </message>
    <message>
        <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
        <translation>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Die Übergabedatei ist ungültig und wurde nicht geladen:</source>
        <translation>Die Übergabedatei ist ungültig und wurde nicht geladen:</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Projekt laden</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Ergebnisbild speichern</translation>
    </message>
    <message>
        <source>MyImage</source>
        <translation>MeinBild</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Speichern wird vorbereitet.</translation>
    </message>
    <message>
        <source>Export nicht möglich</source>
        <translation>Export nicht möglich</translation>
    </message>
    <message>
        <source>Das Programm wurde nicht gefunden:</source>
        <translation>Das Programm wurde nicht gefunden:</translation>
    </message>
    <message>
        <source>Das Programm konnte nicht gestartet werden:</source>
        <translation>Das Programm konnte nicht gestartet werden:</translation>
    </message>
    <message>
        <source>Das Ergebnis konnte nicht an das Filter-Plugin übergeben werden.</source>
        <translation>Das Ergebnis konnte nicht an das Filter-Plugin übergeben werden.</translation>
    </message>
    <message>
        <source>Der Exportordner kann nicht benutzt werden:</source>
        <translation>Der Exportordner kann nicht benutzt werden:</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht exportiert werden.</source>
        <translation>Beispielprojekte können nicht exportiert werden.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt konnte nicht gespeichert werden.</source>
        <translation>Der Undo-Punkt konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt kann nicht geladen werden.</source>
        <translation>Der Undo-Punkt kann nicht geladen werden.</translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation>Undo-Speicherplatz</translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation>Bilddaten werden zugeschnitten</translation>
    </message>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
        <translation>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</translation>
    </message>
    <message>
        <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
        <translation>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</translation>
    </message>
    <message>
        <source>Berechnungseinstellungen zurücksetzen</source>
        <translation>Berechnungseinstellungen zurücksetzen</translation>
    </message>
    <message>
        <source>Sollen alle Berechnungseinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Sollen alle Berechnungseinstellungen auf Standardwerte zurückgesetzt werden?</translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation>Bilddaten werden gedreht</translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation>Bilddaten werden gespiegelt</translation>
    </message>
    <message>
        <source>Automatic exposure</source>
        <translation>Automatische Belichtung</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Tiefenkarte speichern</translation>
    </message>
    <message>
        <source>Focus-Peaking Maske speichern</source>
        <translation>Focus-Peaking Maske speichern</translation>
    </message>
    <message>
        <source>Focus Peaking Maske</source>
        <translation>Focus Peaking Maske</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Maske speichern</translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation>Nicht genug RAM zum Speichern verfügbar.</translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation>Tiefenkarte wird gespeichert</translation>
    </message>
    <message>
        <source>Maske wird gespeichert</source>
        <translation>Maske wird gespeichert</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher vorhanden.</source>
        <translation>Nicht genug Arbeitsspeicher vorhanden.</translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation>Der Drucker konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Video speichern</source>
        <translation>Video speichern</translation>
    </message>
    <message>
        <source>BIASframes auswählen</source>
        <translation>BIASframes auswählen</translation>
    </message>
    <message>
        <source>DARKframes auswählen</source>
        <translation>DARKframes auswählen</translation>
    </message>
    <message>
        <source>FLATframes auswählen</source>
        <translation>FLATframes auswählen</translation>
    </message>
    <message>
        <source>LIGHTframes auswählen</source>
        <translation>LIGHTframes auswählen</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
        <translation>Nicht genug Speicher für das Stacking-Ergebnisbild</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für die Bildverrechnung</source>
        <translation>Nicht genug Speicher für die Bildverrechnung</translation>
    </message>
    <message>
        <source>Kein Bild konnte gestapelt werden: es entsteht kein Ergebnisbild.</source>
        <translation>Kein Bild konnte gestapelt werden: es entsteht kein Ergebnisbild.</translation>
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
        <translation>gestapeltes Bild speichern</translation>
    </message>
    <message>
        <source>Erneut speichern?</source>
        <translation>Erneut speichern?</translation>
    </message>
    <message>
        <source>Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?</source>
        <translation>Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren...</source>
        <translation>Belichtungsreihe exportieren...</translation>
    </message>
    <message>
        <source>Bitte nur eine Datei einladen.</source>
        <translation>Bitte nur eine Datei einladen.</translation>
    </message>
    <message>
        <source>Gestapeltes Bild einladen</source>
        <translation>Gestapeltes Bild einladen</translation>
    </message>
    <message>
        <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
        <translation>Wollen Sie das gestapelte Ergebnisbild einladen?</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Belichtungsreihe exportieren</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird erzeugt.</source>
        <translation>Belichtungsreihe wird erzeugt.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Erzeugen der Belichtungsreihe.</source>
        <translation>Nicht genug Arbeitsspeicher zum Erzeugen der Belichtungsreihe.</translation>
    </message>
    <message>
        <source>Die Belichtungsreihe konnte nicht berechnet werden.</source>
        <translation>Die Belichtungsreihe konnte nicht berechnet werden.</translation>
    </message>
    <message>
        <source>Automatisch öffnen</source>
        <translation>Automatisch öffnen</translation>
    </message>
    <message>
        <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
        <translation>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</translation>
    </message>
    <message>
        <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
        <translation>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</translation>
    </message>
    <message>
        <source>Ebenen können nur als TIF (8 Bit) oder TIFF (16 Bit) exportiert werden.</source>
        <translation>Ebenen können nur als TIF (8 Bit) oder TIFF (16 Bit) exportiert werden.</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird exportiert.</source>
        <translation>Belichtungsreihe wird exportiert.</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Video in Bildsequenz umwandeln</translation>
    </message>
    <message>
        <source>Das Programm zur Umwandlung von Videos wurde nicht gefunden:</source>
        <translation>Das Programm zur Umwandlung von Videos wurde nicht gefunden:</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <translation>abgebrochen</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>Zeitüberschreitung</translation>
    </message>
    <message>
        <source>Das Programm zur Umwandlung von Videos ist fehlgeschlagen:</source>
        <translation>Das Programm zur Umwandlung von Videos ist fehlgeschlagen:</translation>
    </message>
    <message>
        <source>Erstellt mit</source>
        <translation>Erstellt mit</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Speicherpfad auswählen</translation>
    </message>
    <message>
        <source>Texturdatenbank speichern</source>
        <translation>Texturdatenbank speichern</translation>
    </message>
    <message>
        <source>Texture Database (*.tdb)</source>
        <translation>Texturdatenbank (*.tdb)</translation>
    </message>
    <message>
        <source>My Texturdatabase</source>
        <translation>Meine Texturdatenbank</translation>
    </message>
    <message>
        <source>Texturdatenbank einladen</source>
        <translation>Texturdatenbank einladen</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Bild einladen</translation>
    </message>
    <message>
        <source>Kurvendatei einladen</source>
        <translation>Kurvendatei einladen</translation>
    </message>
    <message>
        <source>Kuvendatei</source>
        <translation>Kurvendatei</translation>
    </message>
    <message>
        <source>Kurvendatei speichern</source>
        <translation>Kurvendatei speichern</translation>
    </message>
    <message>
        <source>My Curve</source>
        <translation>Meine Kurve</translation>
    </message>
    <message>
        <source>Die Datei oder ihr Ordner ist schreibgeschützt.</source>
        <translation>Die Datei oder ihr Ordner ist schreibgeschützt.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist nicht genug Platz.</source>
        <translation>Auf dem Datenträger ist nicht genug Platz.</translation>
    </message>
    <message>
        <source>Unter diesem Namen gibt es einen Ordner.</source>
        <translation>Unter diesem Namen gibt es einen Ordner.</translation>
    </message>
    <message>
        <source>Der Ordner existiert nicht.</source>
        <translation>Der Ordner existiert nicht.</translation>
    </message>
    <message>
        <source>Das Bild konnte in diesem Format nicht geschrieben werden.</source>
        <translation>Das Bild konnte in diesem Format nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Schreibfehler:</source>
        <translation>Schreibfehler:</translation>
    </message>
    <message>
        <source>Das Dateiformat ist unbekannt.</source>
        <translation>Das Dateiformat ist unbekannt.</translation>
    </message>
    <message>
        <source>Es gibt kein Bild.</source>
        <translation>Es gibt kein Bild.</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht umgewandelt werden.</source>
        <translation>Das Bild konnte nicht umgewandelt werden.</translation>
    </message>
    <message>
        <source>Speichern fehlgeschlagen</source>
        <translation>Speichern fehlgeschlagen</translation>
    </message>
    <message>
        <source>Der Dateiname nennt kein bekanntes Bildformat (zum Beispiel .jpg, .tif, .tiff, .png):</source>
        <translation>Der Dateiname nennt kein bekanntes Bildformat (zum Beispiel .jpg, .tif, .tiff, .png):</translation>
    </message>
    <message>
        <source>Das Ergebnisbild konnte nicht gespeichert werden:</source>
        <translation>Das Ergebnisbild konnte nicht gespeichert werden:</translation>
    </message>
    <message>
        <source>Das Projekt konnte nicht gespeichert werden:</source>
        <translation>Das Projekt konnte nicht gespeichert werden:</translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropie (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropie (normal)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropie (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropie (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Luminanzabstand (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Luminanzabstand (normal)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Luminanzabstand (weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Luminanzabstand (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Farbmischung (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Farbmischung (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Farbmischung (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Luminanz-Entropie (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Luminanz-Entropie (weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Luminanz-Entropie (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminanz RGB (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminanz RGB (weich)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminanz RGB (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>Lineare Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>Lineare Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>Lineare Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>Logarithmische Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>Logarithmische Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>Logarithmische Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>Quadratische Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>Quadratische Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>Quadratische Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Sättigung (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Sättigung (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Sättigung (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>Absoluter Abstand (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>Absoluter Abstand (normal)</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>Absoluter Abstand (weich)</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>Absoluter Abstand (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Detail (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Detail (weich)</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Detail (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>RGB-Detail (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>RGB-Detail (weich)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>RGB-Detail (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>Absoluter RGB-Abstand (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>Absoluter RGB-Abstand (normal)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>Absoluter RGB-Abstand (weich)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>Absoluter RGB-Abstand (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>Maximale Entropie (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>Maximale Entropie (normal)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>Maximale Entropie (weich)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>Maximale Entropie (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Focus-Stacking MSE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Focus-Stacking MSE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Focus-Stacking MSE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Focus-Stacking MCE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Focus-Stacking MCE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Focus-Stacking MCE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Focus-Stacking PMSE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Focus-Stacking PMSE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Focus-Stacking PMSE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Focus-Stacking PMCE (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Focus-Stacking PMCE (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Focus-Stacking PMCE (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Focus-Stacking RGB (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Focus-Stacking RGB (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Focus-Stacking RGB (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Focus-Stacking Varianz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Focus-Stacking Varianz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Focus-Stacking Varianz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Focus-Stacking linear (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Focus-Stacking linear (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Focus-Stacking linear (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Focus-Stacking Luminanz (scharf)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Focus-Stacking Luminanz (weich)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Focus-Stacking Luminanz (sehr weich)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian scharf</source>
        <translation>Details entfernen (Median), scharf</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian normal</source>
        <translation>Details entfernen (Median), normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian weich</source>
        <translation>Details entfernen (Median), weich</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Details hervorheben (Luminanz), scharf</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Details hervorheben (Luminanz), normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Details hervorheben (Luminanz), weich</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>HDR Presets</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Voreinstellung für die Zusammenführung der Belichtungsreihe wählen</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget lumora</source>
        <translation>&lt;h3&gt;HDR-Algorithmen&lt;/h3&gt;&lt;p&gt;Wählen Sie eine Voreinstellung, nach der die Bilder der Belichtungsreihe zum HDR-Bild zusammengeführt werden. Die Geisterbildkorrektur entfernt Bewegungen zwischen den Aufnahmen, die HDR-Dynamik steuert die Kompression des Tonwertumfangs.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Lokale MTB verwenden</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landschaft/Himmel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Straßen/Gebäude</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Menschen/Tiere</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sportwagen/Feuer</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation>Gradientengröße</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation>Gradientenuntergrenze</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation>Tiefenkarte</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>Depthmap Erode</source>
        <translation>Erosion</translation>
    </message>
    <message>
        <source>Depthmap invertieren</source>
        <translation>Tiefenkarte invertieren</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation>HDR-Dynamik</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Bearbeitung abschließen und das Bild an Lightroom übergeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Bearbeitung abschließen und das Bild an Photoshop übergeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Bearbeitung abschließen und das Bild an Photoshop Elements übergeben</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Abbrechen und zurückkehren, ohne ein Bild zu übergeben</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Durchschnitt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation>Entropie</translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation>Entrauschung</translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Verringert das Rauschen des zusammengesetzten Bildes.</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>Glättet die Übergänge zwischen den Belichtungen.</translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation>Nacht-Tag</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>Verschiebt das Ergebnis von einer Nachtstimmung zu einer Tagstimmung.</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hart</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Programm</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation>Berechnung</translation>
    </message>
    <message>
        <source>Speicherformate</source>
        <translation>Speicherformate</translation>
    </message>
    <message>
        <source>Automatiken</source>
        <translation>Automatiken</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation>Standardpfade</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projekte</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Belichtungsreihen</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Einzelbilder</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation>Ergebnisbilder</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Standardordner der Projektdateien</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Standardordner der Belichtungsreihen</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Standardordner der Einzelbilder</translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Standardordner der Ergebnisbilder</translation>
    </message>
    <message>
        <source>PATH_PRESETS</source>
        <translation>Standardordner der Voreinstellungen</translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation>Pfad auswählen</translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation>Gamma Optionen</translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation>HDR Gamma-Wert</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Gamma-Wert für HDR-Bilder</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation>Wird nur bei Fließkomma-Bildformaten genutzt.</translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation>HDR-Gamma in der Bildanzeige</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Das HDR-Gamma in der Bildanzeige anwenden</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation>Anzeigesprache</translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation>Erfordert einen Neustart des Programms.</translation>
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
        <translation>Französisch</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italienisch</translation>
    </message>
    <message>
        <source>Espanol</source>
        <translation>Espanol</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japanisch</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russisch</translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation>GPU Beschleunigung</translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation>OpenCL verwenden</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation>OpenCL aktivieren/deaktivieren</translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation>OpenCL nicht verfügbar</translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Hilfetexte</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Hilfetexte aktivieren</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Hilfetexte ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Fortschrittsanzeige</source>
        <translation>Fortschrittsanzeige</translation>
    </message>
    <message>
        <source>Fortschrittsbalken:</source>
        <translation>Fortschrittsbalken:</translation>
    </message>
    <message>
        <source>tooltip ProgressBar ComboBox</source>
        <translation>Wann das Fortschrittsfenster erscheint</translation>
    </message>
    <message>
        <source>ProgressBar Nie</source>
        <translation>Nie</translation>
    </message>
    <message>
        <source>ProgressBar nach 1/2 Sekunden</source>
        <translation>Nach einer halben Sekunde</translation>
    </message>
    <message>
        <source>ProgressBar nach 1 Sekunden</source>
        <translation>Nach einer Sekunde</translation>
    </message>
    <message>
        <source>ProgressBar Immer</source>
        <translation>Immer</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Kompressionsstufe der Projektdaten</translation>
    </message>
    <message>
        <source>alle Prozessorkerne nutzen</source>
        <translation>alle Prozessorkerne nutzen</translation>
    </message>
    <message>
        <source>Tooltip MultithreadCompressionCheckBox</source>
        <translation>Projektdaten auf allen Prozessorkernen komprimieren</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation>Undo-Speicherung</translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation>Undo Stufen in Projekten speichern</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten speichern</source>
        <translation>Undo-Stufen mit dem Projekt speichern</translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation>maximale Undo-Stufen</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>Höchstzahl der Undo-Punkte</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>beliebig</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation>minimal freier Speicherplatz</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Speicherplatz, der für Undo-Punkte frei bleiben muss</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> GB</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Vorschaugröße</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Vorschaugröße</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation>1:1 Pixel</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>schnell</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Vorschau in voller Auflösung berechnen</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Schnelle, verkleinerte Vorschau</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Größe der Vorschaubilder in Megapixeln</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>Megapixel</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation>Externe Programme</translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation>Exportformat:</translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>Format der Datei, die an ein externes Programm übergeben wird</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIF 8-Bit (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>Jpeg 8-Bit (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16-Bit (*.tiff)</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation>Exportdateien im Originalpfad speichern</translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Exportdateien im Ordner des Ausgangsbildes speichern</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation>Datei-Prefix:</translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Prefix eingeben</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation>Datei-Suffix:</translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Suffix eingeben</translation>
    </message>
    <message>
        <source>Suffix Extend on FileExist</source>
        <translation>Beispiel des Dateinamens; existiert die Datei schon, wird Datum und Uhrzeit angehängt</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung kann nicht umbenannt werden</source>
        <translation>Dieser Eintrag kann nicht umbenannt werden</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung umbenennen</source>
        <translation>Eintrag umbenennen</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Programm, an das das Ergebnisbild übergeben wird</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Programm auswählen</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Höhere Qualität verlängert die Berechnung.</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation>Berechnungsqualität</translation>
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
        <translation>Qualität der Berechnung</translation>
    </message>
    <message>
        <source>Superquadrik</source>
        <translation>Superquadrik</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Form des Berechnungskerns</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Vorschau des Berechnungskerns</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>niedrig</translation>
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
        <translation>extrem</translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation>ultimativ</translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Abtastrate der Berechnung: höhere Stufen sind genauer und langsamer</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation>HDR Optionen</translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation>Glättungsmodus</translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>Glättungsmodus der Berechnung</translation>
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
        <translation>Belichtungskurve</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Form der Belichtungskurve</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Vorschau der Belichtungskurve</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation>Tonemapping Optionen</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterationen</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>maximal</source>
        <translation>maximal</translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Anzahl der Iterationen des Tonemappings</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation>Luminanzkonvertierung</translation>
    </message>
    <message>
        <source>SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>SCA (Smart Colorspace Adaption) verwenden</translation>
    </message>
    <message>
        <source>Tooltip SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Die Luminanzgewichte automatisch an den Farbraum anpassen</translation>
    </message>
    <message>
        <source>Supersampling (erhöhte Berechnungszeit)</source>
        <translation>Supersampling (erhöhte Berechnungszeit)</translation>
    </message>
    <message>
        <source>Tooltip Supersampling</source>
        <translation>Luminanz mit Supersampling berechnen</translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Voreinstellungen der Luminanzgewichte</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Benutzer</translation>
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
        <translation>Rot</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Gewicht des Rotanteils</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Gewicht des Grünanteils</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Gewicht des Blauanteils</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Farbkreis</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>Farbkreis in Graustufen mit den aktuellen Gewichten</translation>
    </message>
    <message>
        <source>Bereichsschutz und Masken</source>
        <translation>Bereichsschutz und Masken</translation>
    </message>
    <message>
        <source>Modus:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>Tooltip m_pVRMaskComboBox</source>
        <translation>Modus der Masken</translation>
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
        <translation>Jpeg</translation>
    </message>
    <message>
        <source>kleine Datei</source>
        <translation>kleine Datei</translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>Qualität der JPEG-Kompression</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation>Optimiertes Jpeg</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Optimierte Huffman-Tabellen schreiben (kleinere Dateien)</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation>Progressive Jpeg speichern</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>JPEG-Dateien progressiv speichern</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation>Tiff</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Kompression beim Speichern von TIFF-Dateien</translation>
    </message>
    <message>
        <source>nicht komprimiert</source>
        <translation>nicht komprimiert</translation>
    </message>
    <message>
        <source>Packbits</source>
        <translation>Packbits</translation>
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
        <translation>Png</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Png Compression Type</source>
        <translation>Kompression beim Speichern von PNG-Dateien</translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>schnell</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>maximal</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Interlaced</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>PNG-Dateien mit Zeilensprung speichern</translation>
    </message>
    <message>
        <source>Primäre Anzeige</source>
        <translation>Primäre Anzeige</translation>
    </message>
    <message>
        <source>Erste Bildanzeige:</source>
        <translation>Erste Bildanzeige:</translation>
    </message>
    <message>
        <source>Tooltip AutoFirstImage ComboBox</source>
        <translation>Welches Bild nach dem Zusammenfügen zuerst angezeigt wird</translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation>HDR-Bild</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tonemapping/Post-Processing</translation>
    </message>
    <message>
        <source>Post-Processing Automatik Groupbox</source>
        <translation>Post-Processing</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation>Optimierungs-Assistent aktivieren bei Programmstart</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation>Den Optimierungs-Assistenten beim Programmstart einschalten</translation>
    </message>
    <message>
        <source>Körnungs-Engine auf Standardwerte zurücksetzen</source>
        <translation>Körnungs-Engine auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Körnungs-Engine zurücksetzen</source>
        <translation>Die Körnungs-Engine mit einem neuen Projekt zurücksetzen</translation>
    </message>
    <message>
        <source>VirtualDetail auf Standardwerte zurücksetzen</source>
        <translation>VirtualDetail auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail zurücksetzen</source>
        <translation>VirtualDetail mit einem neuen Projekt zurücksetzen</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen</source>
        <translation>Sicherheitsabfragen</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation>Sicherheitsabfragen immer anzeigen</translation>
    </message>
    <message>
        <source>Tooltip Sicherheitsabfragen CheckBox</source>
        <translation>Vor folgenreichen Aktionen nachfragen</translation>
    </message>
    <message>
        <source>Informationsdialoge immer anzeigen</source>
        <translation>Informationsdialoge immer anzeigen</translation>
    </message>
    <message>
        <source>Tooltip Informationsdialoge CheckBox</source>
        <translation>Informationsdialoge anzeigen</translation>
    </message>
    <message>
        <source>automatische Undo-Punkte</source>
        <translation>automatische Undo-Punkte</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation>automatischen Undo-Punkt vor der RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoRAW CheckBox</source>
        <translation>Vor der RAW-Entwicklung einen Undo-Punkt anlegen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation>automatischen Undo-Punkt vor dem HDR-Painter</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoHDRpaint CheckBox</source>
        <translation>Vor dem HDR-Painter einen Undo-Punkt anlegen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoStencil CheckBox</source>
        <translation>Vor der Sensorfehlerkorrektur einen Undo-Punkt anlegen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation>automatischen Undo-Punkt vor dem selektiven Zeichnen</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
        <translation>Vor dem selektiven Zeichnen einen Undo-Punkt anlegen</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem Farbmodul</source>
        <translation>automatischen Undo-Punkt vor dem Farbmodul</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoColorModule CheckBox</source>
        <translation>Vor dem Öffnen des Farbmoduls einen Undo-Punkt anlegen</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Bildvorbereitung</translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation>Bildvorbereitung bei Import anzeigen</translation>
    </message>
    <message>
        <source>Tooltip BildvorbereitungImport CheckBox</source>
        <translation>Beim Import von Bildern den Dialog der Bildvorbereitung zeigen</translation>
    </message>
    <message>
        <source>Bildspeicherung</source>
        <translation>Bildspeicherung</translation>
    </message>
    <message>
        <source>Beim Speichern PreviewMode Frage stellen</source>
        <translation>Beim Speichern nach dem Vorschaumodus fragen</translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImagePreviewModeCheckBox CheckBox</source>
        <translation>Vor dem Speichern nach dem Vorschaumodus fragen</translation>
    </message>
    <message>
        <source>Beim Speichern CropWindow anzeigen</source>
        <translation>Beim Speichern das Beschnittfenster anzeigen</translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
        <translation>Vor dem Speichern das Beschnittfenster öffnen</translation>
    </message>
    <message>
        <source>Bilddatenbrowser / Stapelverarbeitung</source>
        <translation>Bilddatenbrowser / Stapelverarbeitung</translation>
    </message>
    <message>
        <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
        <translation>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</translation>
    </message>
    <message>
        <source>Tooltip BatchAutoLoad CheckBox</source>
        <translation>Der Bilddatenbrowser öffnet das zuletzt genutzte Verzeichnis</translation>
    </message>
    <message>
        <source>im Bilddatenbrowser / Stapelverarbeitung &apos;Unterordner einbeziehen&apos;&apos; aktivieren</source>
        <translation>im Bilddatenbrowser / Stapelverarbeitung &apos;Unterordner einbeziehen&apos;&apos; aktivieren</translation>
    </message>
    <message>
        <source>Tooltip BatchRecursive CheckBox</source>
        <translation>Unterordner im Bilddatenbrowser und in der Stapelverarbeitung einbeziehen</translation>
    </message>
    <message>
        <source>automatisch die Datenextension hinzufügen</source>
        <translation>automatisch die Datenextension hinzufügen</translation>
    </message>
    <message>
        <source>Tooltip AutoAddExtension CheckBox</source>
        <translation>Die Dateiendung beim Speichern automatisch ergänzen</translation>
    </message>
    <message>
        <source>Video Einstellungen</source>
        <translation>Video Einstellungen</translation>
    </message>
    <message>
        <source>Video-Einstellungen mit neuem Video zurücksetzen</source>
        <translation>Video-Einstellungen mit neuem Video zurücksetzen</translation>
    </message>
    <message>
        <source>Tooltip VideoSettingsReset CheckBox</source>
        <translation>Video-Einstellungen mit einem neuen Video zurücksetzen</translation>
    </message>
    <message>
        <source>Video Timline reduced</source>
        <translation>Verkleinerte Video-Zeitleiste</translation>
    </message>
    <message>
        <source>Tooltip TimelineReduced CheckBox</source>
        <translation>Verkleinerte Video-Zeitleiste</translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Einstellungen auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Einstellungen übernehmen und schließen</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Änderungen verwerfen und schließen</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Einstellungen übernehmen und speichern</translation>
    </message>
    <message>
        <source>Bildbearbeiter</source>
        <translation>Bildbearbeiter</translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation>Bildbearbeiter CS6</translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation>Bildbearbeiter LR4</translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation>Bildbearbeiter ELE11</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Messagebox Erfordert einen Neustart des Programms.</source>
        <translation>Die neue Sprache wird nach einem Neustart des Programms verwendet.</translation>
    </message>
    <message>
        <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
        <translation>Das Abschalten der Sicherheitsabfragen ist gefährlich.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Unzulässiger Export exe Pfad gefunden</source>
        <translation>Dieses Programm kann nicht als externes Programm gewählt werden.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm lumora</source>
        <translation>&lt;b&gt;Programm&lt;/b&gt;&lt;p&gt;Standardpfade, Sprache, GPU-Beschleunigung und externe Programme.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow ToolTips</source>
        <translation>&lt;p&gt;&lt;b&gt;Hilfetexte&lt;/b&gt;: Hilfetexte über den Bedienelementen ein- oder ausschalten.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>&lt;p&gt;&lt;b&gt;Projekte&lt;/b&gt;: Kompression der Projektdaten.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Undo</source>
        <translation>&lt;p&gt;&lt;b&gt;Undo&lt;/b&gt;: Anzahl der Undo-Stufen und freier Speicherplatz für Undo-Punkte.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>&lt;p&gt;&lt;b&gt;Vorschaugröße&lt;/b&gt;: Größe der Vorschaubilder in Megapixeln, 1:1 oder schnell.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung lumora</source>
        <translation>&lt;b&gt;Berechnung&lt;/b&gt;&lt;p&gt;Qualität, Abtastrate und Luminanzgewichte der Berechnung. Höhere Werte verbessern das Ergebnis und verlängern die Rechenzeit.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>&lt;b&gt;Speicherformate&lt;/b&gt;&lt;p&gt;Einstellungen für das Speichern von JPEG-, TIFF- und PNG-Dateien.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>&lt;b&gt;Automatiken&lt;/b&gt;&lt;p&gt;Hier legen Sie fest, welche Abfragen, Informationen, Undo-Punkte und Zurücksetzungen das Programm selbständig ausführt.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Achtung: Die Abtastdichte Stufe 5 verlängert die Berechnung stark.</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Achtung: Die Abtastdichte Stufe 6 verlängert die Berechnung sehr stark und braucht viel Speicher.</translation>
    </message>
    <message>
        <source>Exportfeld umbenennen</source>
        <translation>Exportfeld umbenennen</translation>
    </message>
    <message>
        <source>Vergeben Sie einen Namen:</source>
        <translation>Vergeben Sie einen Namen:</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>Pipette</source>
        <translation>Pipette</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Position im Vorschaubild wählen</translation>
    </message>
    <message>
        <source>eSplGradation custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Überbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Unterbelichtet</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Spreizen</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Stark komprimieren</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Überspreizen</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Helles Licht</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Tiefe Schatten</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Kunstwerk</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Invertiert</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Gleichmäßig</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Extreme</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Gleichmäßig fallend</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Extreme abschneiden</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Lichter&amp;Schatten schützen</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>tooltip SplineToClipboard</source>
        <translation>Kurve in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>tooltip SplineFromClipboard</source>
        <translation>Kurve aus der Zwischenablage einfügen</translation>
    </message>
    <message>
        <source>tooltip HorMirror Button</source>
        <translation>Kurve links-rechts spiegeln</translation>
    </message>
    <message>
        <source>tooltip VerMirror Button</source>
        <translation>Kurve oben-unten spiegeln</translation>
    </message>
    <message>
        <source>tooltip SaveSpline</source>
        <translation>Kurve als Datei speichern</translation>
    </message>
    <message>
        <source>tooltip LoadSpline</source>
        <translation>Kurve aus einer Datei laden</translation>
    </message>
    <message>
        <source>Kurvendatei speichern</source>
        <translation>Kurvendatei speichern</translation>
    </message>
    <message>
        <source>Kurvendatei einladen</source>
        <translation>Kurvendatei einladen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die Kurvendatei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>Die Kurvendatei &quot;%1&quot; konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; enthält keine lesbare Kurve.</source>
        <translation>Die Datei &quot;%1&quot; enthält keine lesbare Kurve.</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Optimierungen einschalten?</source>
        <translation>Optimierungen einschalten?</translation>
    </message>
    <message>
        <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
        <translation>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation>Alle Trends löschen?</translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation>Sollen alle Trends gelöscht werden?</translation>
    </message>
    <message>
        <source>Tooltip LayerMode Browser Button</source>
        <translation>Alle Ebenenmodi im Vorschaubild vergleichen und einen auswählen</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Deckkraft des Effekts</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Bereiche bearbeiten, in denen der Effekt wirkt</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Bereiche kopieren</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Kopierte Bereiche einfügen</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPreset Select</source>
        <translation>Verlaufsvorlage wählen</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Alle Bereiche löschen</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Textur auswählen</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Realtime Preview</source>
        <translation>Regler in Echtzeit durchspielen</translation>
    </message>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Aufhellen</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Durchschnitt</translation>
    </message>
    <message>
        <source>Blendmode Addieren</source>
        <translation>Addieren</translation>
    </message>
    <message>
        <source>Blendmode begrenzt Addieren</source>
        <translation>begrenzt Addieren</translation>
    </message>
    <message>
        <source>Blendmode Differenz Addieren</source>
        <translation>Differenz Addieren</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Doppelte Stärke</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Kubisch</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euklidisch</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Überblenden</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Differenz</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Negation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Ausschluss</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Invers Addieren</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Negativ Multiplizieren</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Weiches Licht</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Hartes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Lineares Licht</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Strahlendes Licht</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Lichtpunkt</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Farbig abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Farbig nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Linear abwedeln</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Linear nachbelichten</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Reflektieren</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Farbe expandieren</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Farbe komprimieren</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Harte Mischung</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Quadratische Division</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phoenix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Blendmode tiefe Schatten</source>
        <translation>tiefe Schatten</translation>
    </message>
    <message>
        <source>Blendmode Schatten dominieren</source>
        <translation>Schatten dominieren</translation>
    </message>
    <message>
        <source>Blendmode Schatten/Midtone dominieren</source>
        <translation>Schatten/Midtone dominieren</translation>
    </message>
    <message>
        <source>Blendmode Mitteltöne dominieren</source>
        <translation>Mitteltöne dominieren</translation>
    </message>
    <message>
        <source>Blendmode Midtone/Lichter dominieren</source>
        <translation>Midtone/Lichter dominieren</translation>
    </message>
    <message>
        <source>Blendmode Lichter dominieren</source>
        <translation>Lichter dominieren</translation>
    </message>
    <message>
        <source>Blendmode helle Lichter</source>
        <translation>helle Lichter</translation>
    </message>
    <message>
        <source>Blendmode Graustufen dominieren</source>
        <translation>Graustufen dominieren</translation>
    </message>
    <message>
        <source>Blendmode Farben dominieren</source>
        <translation>Farben dominieren</translation>
    </message>
    <message>
        <source>Blendmode Rotkanal</source>
        <translation>Rotkanal</translation>
    </message>
    <message>
        <source>Blendmode Grünkanal</source>
        <translation>Grünkanal</translation>
    </message>
    <message>
        <source>Blendmode Blaukanal</source>
        <translation>Blaukanal</translation>
    </message>
    <message>
        <source>Blendmode kein Rotkanal</source>
        <translation>kein Rotkanal</translation>
    </message>
    <message>
        <source>Blendmode kein Grünkanal</source>
        <translation>kein Grünkanal</translation>
    </message>
    <message>
        <source>Blendmode kein Blaukanal</source>
        <translation>kein Blaukanal</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbton</source>
        <translation>HSV Farbton</translation>
    </message>
    <message>
        <source>Blendmode HSV Sättigung</source>
        <translation>HSV Sättigung</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbe</source>
        <translation>HSV Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSV Luminanz</source>
        <translation>HSV Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSV Geometrisch</source>
        <translation>HSV Geometrisch</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Luminanz</source>
        <translation>HSV Minimum Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Luminanz</source>
        <translation>HSV Maximum Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Farbe</source>
        <translation>HSV Minimum Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Farbe</source>
        <translation>HSV Maximum Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbton</source>
        <translation>HSL Farbton</translation>
    </message>
    <message>
        <source>Blendmode HSL Sättigung</source>
        <translation>HSL Sättigung</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbe</source>
        <translation>HSL Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSL Luminanz</source>
        <translation>HSL Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSL Geometrisch</source>
        <translation>HSL Geometrisch</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Luminanz</source>
        <translation>HSL Minimum Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Luminanz</source>
        <translation>HSL Maximum Luminanz</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Farbe</source>
        <translation>HSL Minimum Farbe</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Farbe</source>
        <translation>HSL Maximum Farbe</translation>
    </message>
    <message>
        <source>Blendmode Neutralgrau erhalten</source>
        <translation>Neutralgrau erhalten</translation>
    </message>
    <message>
        <source>Blendmode Luminanzdifferenz begrenzen</source>
        <translation>Luminanzdifferenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Sättigungsdifferenz begrenzen</source>
        <translation>Sättigungsdifferenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode RGB Differenz begrenzen</source>
        <translation>RGB Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Rot Differenz begrenzen</source>
        <translation>Rot Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Grün Differenz begrenzen</source>
        <translation>Grün Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Blau Differenz begrenzen</source>
        <translation>Blau Differenz begrenzen</translation>
    </message>
    <message>
        <source>Blendmode Warme Töne schützen</source>
        <translation>Warme Töne schützen</translation>
    </message>
    <message>
        <source>Blendmode Nur warme Töne</source>
        <translation>Nur warme Töne</translation>
    </message>
    <message>
        <source>Blendmode Kühle Töne schützen</source>
        <translation>Kühle Töne schützen</translation>
    </message>
    <message>
        <source>Blendmode Nur Kühle Töne</source>
        <translation>Nur Kühle Töne</translation>
    </message>
    <message>
        <source>Blendmode Organisches Grün schützen</source>
        <translation>Organisches Grün schützen</translation>
    </message>
    <message>
        <source>Blendmode Nur Organisches Grün</source>
        <translation>Nur Organisches Grün</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>aktiv</translation>
    </message>
    <message>
        <source>nicht verfügbar</source>
        <translation>nicht verfügbar</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>optimale Entrauschung</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Rauschen automatisch messen und mindern.</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>schwächer</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>stärker</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Korrektur der automatischen Entrauschung.</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>optimaler Tonwert</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Helligkeit und Tonwertumfang automatisch anpassen.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Korrektur des automatischen Tonwerts.</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>optimale Klarheit</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Lokalen Kontrast automatisch verstärken.</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Korrektur der automatischen Klarheit.</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>optimale Dynamik</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Farbdynamik automatisch anpassen.</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Korrektur der automatischen Farbdynamik.</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>optimale Schärfe</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Bild automatisch nachschärfen.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Korrektur der automatischen Schärfe.</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation>Optimierungstyp: natürlich</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich kühl</source>
        <translation>Optimierungstyp: natürlich kühl</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich warm</source>
        <translation>Optimierungstyp: natürlich warm</translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation>Optimierungstyp: weich</translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation>Optimierungstyp: fein</translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation>Optimierungstyp: brillant</translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation>Optimierungstyp: intensiv</translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation>Optimierungstyp: gedeckte Farben</translation>
    </message>
    <message>
        <source>Optimierungstyp: Farbenfroh</source>
        <translation>Optimierungstyp: Farbenfroh</translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation>Optimierungstyp: High Key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation>Optimierungstyp: Low Key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key Farbenfroh</source>
        <translation>Optimierungstyp: Low Key Farbenfroh</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Optimierungs-Assistent</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Zeigt das Bild mit jedem Optimierungstyp zum Vergleich.</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Optimierungstyp: bestimmt, wie Tonwert, Klarheit und Farbdynamik angepasst werden.</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Alle gelernten Korrekturen des Optimierungs-Assistenten löschen.</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Alle aktivieren</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Alle Optimierungen einschalten.</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Alle abschalten</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Alle Optimierungen ausschalten.</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Deckkraft</translation>
    </message>
    <message>
        <source>tooltip OptimizerOpacity Slider</source>
        <translation>Stärke, mit der die Optimierungen auf das Bild wirken.</translation>
    </message>
    <message>
        <source>Optimizer: Bereiche schützen</source>
        <translation>Bereiche schützen</translation>
    </message>
    <message>
        <source>Tooltip OptimizeProtect Combobox</source>
        <translation>Bildbereiche, die von den Optimierungen unverändert bleiben.</translation>
    </message>
    <message>
        <source>ShProt: None</source>
        <translation>Kein Schutz</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne leicht schützen</source>
        <translation>Hauttöne leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne schützen</source>
        <translation>Hauttöne schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne intensiv schützen</source>
        <translation>Hauttöne intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: nur Hauttöne zulassen</source>
        <translation>nur Hauttöne zulassen</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel leicht schützen</source>
        <translation>Blauen Himmel leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel schützen</source>
        <translation>Blauen Himmel schützen</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel intensiv schützen</source>
        <translation>Blauen Himmel intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: nur blauen Himmel zulassen</source>
        <translation>nur blauen Himmel zulassen</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün leicht schützen</source>
        <translation>Organisches Grün leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün schützen</source>
        <translation>Organisches Grün schützen</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün intensiv schützen</source>
        <translation>Organisches Grün intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: nur organisches Grün zulassen</source>
        <translation>nur organisches Grün zulassen</translation>
    </message>
    <message>
        <source>ShProt: 25% Glatte B. minimal</source>
        <translation>25% Glatte B. minimal</translation>
    </message>
    <message>
        <source>ShProt: 50% Glatte B. minimal</source>
        <translation>50% Glatte B. minimal</translation>
    </message>
    <message>
        <source>ShProt: 75% Glatte B. minimal</source>
        <translation>75% Glatte B. minimal</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche minimal schützen</source>
        <translation>Glatte Bereiche minimal schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche leicht schützen</source>
        <translation>Glatte Bereiche leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche schützen</source>
        <translation>Glatte Bereiche schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche stark schützen</source>
        <translation>Glatte Bereiche stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche intensiv schützen</source>
        <translation>Glatte Bereiche intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Details leicht schützen</source>
        <translation>Details leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Details schützen</source>
        <translation>Details schützen</translation>
    </message>
    <message>
        <source>ShProt: Details stark schützen</source>
        <translation>Details stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Farben leicht schützen</source>
        <translation>Farben leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Farben schützen</source>
        <translation>Farben schützen</translation>
    </message>
    <message>
        <source>ShProt: Farben intensiv schützen</source>
        <translation>Farben intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Grautöne leicht schützen</source>
        <translation>Grautöne leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Grautöne schützen</source>
        <translation>Grautöne schützen</translation>
    </message>
    <message>
        <source>ShProt: Grautöne intensiv schützen</source>
        <translation>Grautöne intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Schatten schützen</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>ShProt: Mitteltöne schützen</source>
        <translation>Mitteltöne schützen</translation>
    </message>
    <message>
        <source>ShProt: Lichter schützen</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>ShProt: Schatten + Lichter schützen</source>
        <translation>Schatten + Lichter schützen</translation>
    </message>
    <message>
        <source>ShProt: Zentrum leicht schützen</source>
        <translation>Zentrum leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Zentrum schützen</source>
        <translation>Zentrum schützen</translation>
    </message>
    <message>
        <source>ShProt: Zentrum intensiv schützen</source>
        <translation>Zentrum intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche leicht schützen</source>
        <translation>Randbereiche leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche schützen</source>
        <translation>Randbereiche schützen</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche intensiv schützen</source>
        <translation>Randbereiche intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand leicht schützen</source>
        <translation>Oberen Bildrand leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand schützen</source>
        <translation>Oberen Bildrand schützen</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand intensiv schützen</source>
        <translation>Oberen Bildrand intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand leicht schützen</source>
        <translation>Unteren Bildrand leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand schützen</source>
        <translation>Unteren Bildrand schützen</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand intensiv schützen</source>
        <translation>Unteren Bildrand intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand leicht schützen</source>
        <translation>Linken Bildrand leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand schützen</source>
        <translation>Linken Bildrand schützen</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand intensiv schützen</source>
        <translation>Linken Bildrand intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand leicht schützen</source>
        <translation>Rechten Bildrand leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand schützen</source>
        <translation>Rechten Bildrand schützen</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand intensiv schützen</source>
        <translation>Rechten Bildrand intensiv schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne leicht schützen</source>
        <translation>Glatte Bereiche + Hauttöne leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne schützen</source>
        <translation>Glatte Bereiche + Hauttöne schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne stark schützen</source>
        <translation>Glatte Bereiche + Hauttöne stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau leicht schützen</source>
        <translation>Glatte Bereiche + Himmelblau leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau schützen</source>
        <translation>Glatte Bereiche + Himmelblau schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau stark schützen</source>
        <translation>Glatte Bereiche + Himmelblau stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün leicht schützen</source>
        <translation>Glatte Bereiche + Organisches Grün leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün schützen</source>
        <translation>Glatte Bereiche + Organisches Grün schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün stark schützen</source>
        <translation>Glatte Bereiche + Organisches Grün stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum leicht schützen</source>
        <translation>Glatte Bereiche + Zentrum leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum schützen</source>
        <translation>Glatte Bereiche + Zentrum schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum stark schützen</source>
        <translation>Glatte Bereiche + Zentrum stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche leicht schützen</source>
        <translation>Glatte Bereiche + Randbereiche leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche schützen</source>
        <translation>Glatte Bereiche + Randbereiche schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche stark schützen</source>
        <translation>Glatte Bereiche + Randbereiche stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten leicht schützen</source>
        <translation>Glatte Bereiche + Schatten leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten schützen</source>
        <translation>Glatte Bereiche + Schatten schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten stark schützen</source>
        <translation>Glatte Bereiche + Schatten stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter leicht schützen</source>
        <translation>Glatte Bereiche + Lichter leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter schützen</source>
        <translation>Glatte Bereiche + Lichter schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter stark schützen</source>
        <translation>Glatte Bereiche + Lichter stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details leicht schützen</source>
        <translation>Glatte Bereiche + Details leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details schützen</source>
        <translation>Glatte Bereiche + Details schützen</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details stark schützen</source>
        <translation>Glatte Bereiche + Details stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau leicht schützen</source>
        <translation>Hauttöne + Himmelblau leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau schützen</source>
        <translation>Hauttöne + Himmelblau schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau stark schützen</source>
        <translation>Hauttöne + Himmelblau stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün leicht schützen</source>
        <translation>Hauttöne + Organisches Grün leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün schützen</source>
        <translation>Hauttöne + Organisches Grün schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün stark schützen</source>
        <translation>Hauttöne + Organisches Grün stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum leicht schützen</source>
        <translation>Hauttöne + Zentrum leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum schützen</source>
        <translation>Hauttöne + Zentrum schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum stark schützen</source>
        <translation>Hauttöne + Zentrum stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche leicht schützen</source>
        <translation>Hauttöne + Randbereiche leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche schützen</source>
        <translation>Hauttöne + Randbereiche schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche stark schützen</source>
        <translation>Hauttöne + Randbereiche stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten leicht schützen</source>
        <translation>Hauttöne + Schatten leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten schützen</source>
        <translation>Hauttöne + Schatten schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten stark schützen</source>
        <translation>Hauttöne + Schatten stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter leicht schützen</source>
        <translation>Hauttöne + Lichter leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter schützen</source>
        <translation>Hauttöne + Lichter schützen</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter stark schützen</source>
        <translation>Hauttöne + Lichter stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün leicht schützen</source>
        <translation>Himmelblau + Organisches Grün leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün schützen</source>
        <translation>Himmelblau + Organisches Grün schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün stark schützen</source>
        <translation>Himmelblau + Organisches Grün stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten leicht schützen</source>
        <translation>Himmelblau + Schatten leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten schützen</source>
        <translation>Himmelblau + Schatten schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten stark schützen</source>
        <translation>Himmelblau + Schatten stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter leicht schützen</source>
        <translation>Himmelblau + Lichter leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter schützen</source>
        <translation>Himmelblau + Lichter schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter stark schützen</source>
        <translation>Himmelblau + Lichter stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details leicht schützen</source>
        <translation>Himmelblau + Details leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details schützen</source>
        <translation>Himmelblau + Details schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details stark schützen</source>
        <translation>Himmelblau + Details stark schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben leicht schützen</source>
        <translation>Himmelblau + Oben leicht schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben schützen</source>
        <translation>Himmelblau + Oben schützen</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben stark schützen</source>
        <translation>Himmelblau + Oben stark schützen</translation>
    </message>
    <message>
        <source>LUT not loadable headline</source>
        <translation>LUT nicht ladbar</translation>
    </message>
    <message>
        <source>LUT message not loadable text</source>
        <translation>Die LUT-Datei kann nicht geladen werden.</translation>
    </message>
    <message>
        <source>LUT message lut file loaded: %1</source>
        <translation>LUT-Datei: %1</translation>
    </message>
    <message>
        <source>LUT message size found: %1</source>
        <translation>Gefundene Größe: %1</translation>
    </message>
    <message>
        <source>LUT message allowed from 2 to %1</source>
        <translation>Erlaubt sind Größen von 2 bis %1.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>360-Grad-Panoramamodus</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung</source>
        <translation>Ambient Light Aktivierung</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung Text</source>
        <translation>Ambient Light wirkt nur mit mindestens einer aktiven Maskenebene der lokalen Anpassungen. Bitte legen Sie in den lokalen Anpassungen eine Maske an.</translation>
    </message>
    <message>
        <source>Ambient Light: Homogen</source>
        <translation>Ambient Light: Homogen</translation>
    </message>
    <message>
        <source>Ambient Light: Inaktiv</source>
        <translation>Ambient Light: Inaktiv</translation>
    </message>
    <message>
        <source>Ambient Light: Konturiert</source>
        <translation>Ambient Light: Konturiert</translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation>Belichtungsfilter</translation>
    </message>
    <message>
        <source>ColorModule Title</source>
        <translation>Farbmodul</translation>
    </message>
    <message>
        <source>ColorModule öffnen</source>
        <translation>Farbmodul öffnen</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation>Experte</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Farbfilter</translation>
    </message>
    <message>
        <source>Farbtonung aktiv</source>
        <translation>Farbtonung aktiv</translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation>Finalisieren</translation>
    </message>
    <message>
        <source>Focus Peaking</source>
        <translation>Focus Peaking</translation>
    </message>
    <message>
        <source>Focus-Peaking Title</source>
        <translation>Focus-Peaking</translation>
    </message>
    <message>
        <source>Focus-Peaking aktiv</source>
        <translation>Focus-Peaking aktiv</translation>
    </message>
    <message>
        <source>Fotofilm aktiv</source>
        <translation>Fotofilm aktiv</translation>
    </message>
    <message>
        <source>Fraktales Korn aktiv</source>
        <translation>Fraktales Korn aktiv</translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation>Geometriefilter</translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation>Glättungsfilter</translation>
    </message>
    <message>
        <source>HSL Blend: HSL Belichtung</source>
        <translation>HSL Blend: HSL Belichtung</translation>
    </message>
    <message>
        <source>HSL Blend: HSV Belichtung</source>
        <translation>HSL Blend: HSV Belichtung</translation>
    </message>
    <message>
        <source>HSL Blend: Luma</source>
        <translation>HSL Blend: Luma</translation>
    </message>
    <message>
        <source>HSL Blend: RGB gleichmäßig</source>
        <translation>HSL Blend: RGB gleichmäßig</translation>
    </message>
    <message>
        <source>Informations-Assistent</source>
        <translation>Informations-Assistent</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation>Kantenfilter</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Korrekturfenster öffnen</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Kratzer/Sensorverunreinigungen</translation>
    </message>
    <message>
        <source>LUT aktiv</source>
        <translation>LUT aktiv</translation>
    </message>
    <message>
        <source>Lokale Anpassungen öffnen</source>
        <translation>Lokale Anpassungen öffnen</translation>
    </message>
    <message>
        <source>Luminanz-Blending</source>
        <translation>Luminanz-Blending</translation>
    </message>
    <message>
        <source>Masken Filter</source>
        <translation>Maskenfilter</translation>
    </message>
    <message>
        <source>Natürliches Korn aktiv</source>
        <translation>Natürliches Korn aktiv</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktiv</source>
        <translation>Optimierungs-Assistent aktiv</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Post-Processing Filter</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Schärfegrenze</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tonemapping</translation>
    </message>
    <message>
        <source>Tooltip CopyToOriginalButton</source>
        <translation>Das Ergebnis in die Belichtungen der Serie übernehmen und alle Effekte zurücksetzen</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking Reset</source>
        <translation>Focus-Peaking ausschalten und zurücksetzen</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking SaveMask</source>
        <translation>Die Schärfemaske als Bild speichern</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking TransferMask</source>
        <translation>Die Schärfemaske an die lokalen Anpassungen übergeben</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Combobox</source>
        <translation>Methode, mit der die Luminanz zurückgemischt wird</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Reset</source>
        <translation>Luminanz-Blending zurücksetzen</translation>
    </message>
    <message>
        <source>Tooltip PP Effekt Suchfilter</source>
        <translation>Filter nach Namen suchen</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Radius des Filters in der Vorschau anzeigen</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Active</source>
        <translation>Ambient Light ein- oder ausschalten</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Combobox</source>
        <translation>Art des Ambient Light</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Reset</source>
        <translation>Ambient Light zurücksetzen</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 0 aktivieren</source>
        <translation>Alle Filter anzeigen</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 1 aktivieren</source>
        <translation>Nur die wichtigsten Filter anzeigen</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 2 aktivieren</source>
        <translation>Nur Filter der zweiten Wichtigkeit anzeigen</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 3 aktivieren</source>
        <translation>Nur Filter der dritten Wichtigkeit anzeigen</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 0 aktivieren</source>
        <translation>Alle Tonemapping-Verfahren anzeigen</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 1 aktivieren</source>
        <translation>Die wichtigsten Tonemapping-Verfahren anzeigen</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 2 aktivieren</source>
        <translation>Weitere Tonemapping-Verfahren anzeigen</translation>
    </message>
    <message>
        <source>Virtual Detail aktiv</source>
        <translation>Virtual Detail aktiv</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Weichheit</translation>
    </message>
    <message>
        <source>X Color aktiv</source>
        <translation>X Color aktiv</translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation>alle aktivieren</translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation>alle deaktivieren</translation>
    </message>
    <message>
        <source>copy2original</source>
        <translation>Ins Original übernehmen</translation>
    </message>
    <message>
        <source>keine Sonderfunktionen aktiv</source>
        <translation>keine Sonderfunktionen aktiv</translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation>künstlerische Filter</translation>
    </message>
    <message>
        <source>lokale Anpassungen</source>
        <translation>lokale Anpassungen</translation>
    </message>
    <message>
        <source>nur 360-Grad-taugliche Filter</source>
        <translation>nur 360-Grad-taugliche Filter</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Filter behandeln das Bild als 360-Grad-Panorama: der rechte Rand schließt an den linken an</translation>
    </message>
    <message>
        <source>tooltip ColorModule</source>
        <translation>Farben gezielt verändern</translation>
    </message>
    <message>
        <source>tooltip ColorModule an/aus</source>
        <translation>Ergebnis des Farbmoduls ein- oder ausschalten</translation>
    </message>
    <message>
        <source>tooltip ColorModule Öffnen</source>
        <translation>Das Farbmodul öffnen</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Filter und Filterstapel bearbeiten</translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Das Bild mit Film, Korn, Tonung und Details fertigstellen</translation>
    </message>
    <message>
        <source>tooltip Focus-Peaking Area</source>
        <translation>Scharfe Bildbereiche markieren</translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Button</source>
        <translation>Focus-Peaking ein- oder ausschalten</translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Histogramm Label</source>
        <translation>Verteilung der Kantenstärken; der Teil oberhalb der Schärfegrenze ist eingefärbt</translation>
    </message>
    <message>
        <source>tooltip FocusPeakingValue Slider</source>
        <translation>Ab welcher Kantenstärke ein Bereich als scharf gilt</translation>
    </message>
    <message>
        <source>tooltip HSL Blend Slider</source>
        <translation>Stärke, mit der das Ausgangsbild zurückgemischt wird</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Button</source>
        <translation>Zur Farbtonung wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Clear Button</source>
        <translation>Farbtonung ausschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Button</source>
        <translation>Zum Fotofilm wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Clear Button</source>
        <translation>Fotofilm ausschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Button</source>
        <translation>Zum Focus-Peaking wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Clear Button</source>
        <translation>Focus-Peaking ausschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Button</source>
        <translation>Zum natürlichen Korn wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Clear Button</source>
        <translation>Natürliches Korn ausschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Button</source>
        <translation>Zum fraktalen Korn wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Clear Button</source>
        <translation>Fraktales Korn ausschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Button</source>
        <translation>Zum Luminanz-Blending wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Clear Button</source>
        <translation>Luminanz-Blending ausschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Button</source>
        <translation>Zur LUT wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Clear Button</source>
        <translation>LUT ausschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Button</source>
        <translation>Zum Optimierungs-Assistenten wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Clear Button</source>
        <translation>Alle Optimierungen abschalten</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Button</source>
        <translation>Zu Virtual Detail wechseln</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Clear Button</source>
        <translation>Virtual Detail ausschalten</translation>
    </message>
    <message>
        <source>tooltip Informations-Assistent</source>
        <translation>Zeigt, welche Effekte des Finalisierens eingeschaltet sind</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Kratzer und Sensorflecken entfernen</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Kratzer und Sensorverunreinigungen retuschieren</translation>
    </message>
    <message>
        <source>tooltip Luminanz-Blending</source>
        <translation>Das Bild vor den Filtern nach Luminanz zurückmischen</translation>
    </message>
    <message>
        <source>tooltip Post-Processing Filter groupBox</source>
        <translation>Verfügbare Filter; Doppelklick fügt einen Filter dem Stapel hinzu</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter</source>
        <translation>Bildbereiche gezielt bearbeiten</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Optimizer an/aus</source>
        <translation>Lokale Anpassungen vor der Optimierung anwenden</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferImage Button</source>
        <translation>Das aktuelle Bild an die lokalen Anpassungen übergeben</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferMask Button</source>
        <translation>Das aktuelle Bild als Maske an die lokalen Anpassungen übergeben</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter an/aus</source>
        <translation>Lokale Anpassungen ein- oder ausschalten</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Öffnen</source>
        <translation>Die lokalen Anpassungen öffnen</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Intensity Slider</source>
        <translation>Stärke des Ambient Light</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Softness Slider</source>
        <translation>Weichheit des Ambient Light</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Korrekturen ein- oder ausschalten</translation>
    </message>
    <message>
        <source>tooltip Tonemapping groupBox</source>
        <translation>Verfügbare Tonemapping-Verfahren</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>Wie stark die Farbtonung auf das Bild wirkt.</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Sättigung der Tonungsfarbe: wenig ergibt eine zarte, viel eine kräftige Tonung.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Farbton der Tonung auf dem Farbkreis; die Gegenfarbe liegt gegenüber.</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation>Farbtonungen</translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Tont das Bild mit einer Farbe und ihrer Gegenfarbe.</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Farbtonung ausschalten und zurücksetzen.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Tonung 1: gleichmäßig über alle Helligkeiten.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Tonung 2: betont die Schatten.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Tonung 3: betont die Lichter.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Tonung 4: betont die Mitteltöne.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Tonung 5: Gegenfarbe in den Schatten, Farbe in den Lichtern.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Tonung 6: Gegenfarbe in den tiefen Schatten, Farbe in den hellen Lichtern.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Tonung 7: weicher Übergang von der Gegenfarbe zur Farbe.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Tonung 8: Gegenfarbe an den Enden, Farbe in den Mitteltönen.</translation>
    </message>
    <message>
        <source>ColorTones: Bereiche schützen</source>
        <translation>ColorTones: Bereiche schützen</translation>
    </message>
    <message>
        <source>Tooltip ColorTonesProtect Combobox</source>
        <translation>Bereiche, die von der Farbtonung verschont bleiben.</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Filmtyp</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>Keinen Filmtyp anwenden.</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Zeigt das Bild mit jedem Filmtyp zur Auswahl.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Filmtyp, dessen Aussehen das ganze Bild erhält.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Filmtyp vor den Filtern anwenden (gedrückt) oder danach.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Filmtyp nach den Filtern anwenden.</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Wie stark der Filmtyp wirkt.</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Körnung</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Stärke des Filmkorns des Filmtyps.</translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation>Filmkorn</translation>
    </message>
    <message>
        <source>tooltip Natural Grain Engine</source>
        <translation>Legt natürliches oder fraktales Filmkorn über das Bild.</translation>
    </message>
    <message>
        <source>Tooltip GrainQuality ComboBox</source>
        <translation>Anzahl der Kornlagen: körnig, ausgewogen oder fein.</translation>
    </message>
    <message>
        <source>GrainQuality 1 - körnig</source>
        <translation>GrainQuality 1 - körnig</translation>
    </message>
    <message>
        <source>GrainQuality 2 - ausgewogen</source>
        <translation>GrainQuality 2 - ausgewogen</translation>
    </message>
    <message>
        <source>GrainQuality 3 - fein</source>
        <translation>GrainQuality 3 - fein</translation>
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
        <translation>Korn in den Farbkanälen Rot, Grün und Blau.</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSV</source>
        <translation>Korn im Farbraum HSV.</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSL</source>
        <translation>Korn im Farbraum HSL.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Reset</source>
        <translation>Natürliches Filmkorn ausschalten und zurücksetzen.</translation>
    </message>
    <message>
        <source>Natürliches Filmkorn</source>
        <translation>Natürliches Filmkorn</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain</source>
        <translation>Natürliches Filmkorn ein- oder ausschalten.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Random</source>
        <translation>Neues Kornmuster würfeln.</translation>
    </message>
    <message>
        <source>Tooltip GrainAnalogProtect Combobox</source>
        <translation>Bereiche, die vom natürlichen Filmkorn verschont bleiben.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Formbutton</source>
        <translation>Form der Körner.</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Iso Slider</source>
        <translation>Filmempfindlichkeit: höhere Werte geben stärkeres Korn.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Size Slider</source>
        <translation>Größe der Körner.</translation>
    </message>
    <message>
        <source>Wirkungsbereich</source>
        <translation>Wirkungsbereich</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton vollständig</source>
        <translation>Korn im ganzen Bild.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter</source>
        <translation>Korn nur in den Lichtern.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton schatten</source>
        <translation>Korn nur in den Schatten.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter+schatten</source>
        <translation>Korn in den Lichtern und Schatten.</translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain Reset</source>
        <translation>Fraktales Filmkorn ausschalten und zurücksetzen.</translation>
    </message>
    <message>
        <source>Fraktales Filmkorn</source>
        <translation>Fraktales Filmkorn</translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain</source>
        <translation>Fraktales Filmkorn ein- oder ausschalten.</translation>
    </message>
    <message>
        <source>Tooltip GrainFraktalProtect Combobox</source>
        <translation>Bereiche, die vom fraktalen Filmkorn verschont bleiben.</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iso Slider</source>
        <translation>Filmempfindlichkeit des fraktalen Korns.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iteration Slider</source>
        <translation>Feinheit des fraktalen Korns.</translation>
    </message>
    <message>
        <source>VD Preset: Benutzer</source>
        <translation>VD Preset: Benutzer</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Gering</source>
        <translation>VD Preset: Landschaft - Gering</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Stark</source>
        <translation>VD Preset: Landschaft - Stark</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Intensiv</source>
        <translation>VD Preset: Landschaft - Intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Berge</source>
        <translation>VD Preset: Landschaft - Berge</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Blumen</source>
        <translation>VD Preset: Landschaft - Blumen</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Tropisch</source>
        <translation>VD Preset: Landschaft - Tropisch</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Gering</source>
        <translation>VD Preset: Architektur - Gering</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Stark</source>
        <translation>VD Preset: Architektur - Stark</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Intensiv</source>
        <translation>VD Preset: Architektur - Intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Beton</source>
        <translation>VD Preset: Architektur - vorwiegend Beton</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Holz</source>
        <translation>VD Preset: Architektur - vorwiegend Holz</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Gering</source>
        <translation>VD Preset: Portrait - Gering</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Stark</source>
        <translation>VD Preset: Portrait - Stark</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Intensiv</source>
        <translation>VD Preset: Portrait - Intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Haustiere</source>
        <translation>VD Preset: Portrait - Haustiere</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Wildtiere</source>
        <translation>VD Preset: Portrait - Wildtiere</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Gering</source>
        <translation>VD Preset: Technologie - Gering</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Stark</source>
        <translation>VD Preset: Technologie - Stark</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Intensiv</source>
        <translation>VD Preset: Technologie - Intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Gering</source>
        <translation>VD Preset: Dokumente - Gering</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Stark</source>
        <translation>VD Preset: Dokumente - Stark</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Intensiv</source>
        <translation>VD Preset: Dokumente - Intensiv</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - vergilbtes Papier</source>
        <translation>VD Preset: Dokumente - vergilbtes Papier</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - altes Dokument</source>
        <translation>VD Preset: Dokumente - altes Dokument</translation>
    </message>
    <message>
        <source>VD Type01 Portrait</source>
        <translation>Porträt</translation>
    </message>
    <message>
        <source>VD Type02 Landscape</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>VD Type03 Technic</source>
        <translation>Technik</translation>
    </message>
    <message>
        <source>VD Type04 Animal</source>
        <translation>Tiere</translation>
    </message>
    <message>
        <source>VD Type05 Architecture</source>
        <translation>Architektur</translation>
    </message>
    <message>
        <source>VD Type06 Flower</source>
        <translation>Blumen</translation>
    </message>
    <message>
        <source>VD Type07 Mountain</source>
        <translation>Berge</translation>
    </message>
    <message>
        <source>VD Type08 Dokument</source>
        <translation>Dokumente</translation>
    </message>
    <message>
        <source>Virtual Detail</source>
        <translation>Virtual Detail</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Area</source>
        <translation>Fügt dem Bild je nach Material feine künstliche Struktur hinzu.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail Reset</source>
        <translation>Virtual Detail ausschalten und zurücksetzen.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail ComboBox</source>
        <translation>Voreinstellungen für Material, Stärke und Farbtöne.</translation>
    </message>
    <message>
        <source>Tooltip VD Material Button</source>
        <translation>Schaltet die Struktur für dieses Material ein oder aus.</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Strength Slider</source>
        <translation>Stärke der künstlichen Struktur.</translation>
    </message>
    <message>
        <source>VD: Bereiche schützen</source>
        <translation>VD: Bereiche schützen</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetailProtect Combobox</source>
        <translation>Bereiche, die von Virtual Detail verschont bleiben.</translation>
    </message>
    <message>
        <source>VD: Farbtone maskieren</source>
        <translation>VD: Farbtone maskieren</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Grey Slider</source>
        <translation>Struktur in grauen Bereichen.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Red Slider</source>
        <translation>Struktur in roten Bereichen.</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Yellow Slider</source>
        <translation>Struktur in gelben Bereichen.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Green Slider</source>
        <translation>Struktur in grünen Bereichen.</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Cyan Slider</source>
        <translation>Struktur in cyanfarbenen Bereichen.</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Blue Slider</source>
        <translation>Struktur in blauen Bereichen.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Purple Slider</source>
        <translation>Struktur in violetten Bereichen.</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Export -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Bearbeitung abschließen und das Ergebnis an Lightroom zurückgeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Export -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Bearbeitung abschließen und das Ergebnis an Photoshop zurückgeben</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Export -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Bearbeitung abschließen und das Ergebnis an Photoshop Elements zurückgeben</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Programm beenden, ohne ein Ergebnis zurückzugeben</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>Kein Farbfilter (neutral)</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Rotfilter: dunkler Himmel, helle Hauttöne</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Orangefilter: kräftigerer Himmel, weiche Haut</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Gelbfilter: leicht abgedunkelter Himmel</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Grünfilter: helleres Laub</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Cyanfilter: helleres Wasser und heller Himmel</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Blaufilter: heller Himmel, betonter Dunst</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Violettfilter</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Grauwandlung</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Farbfilter zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Farbton des Farbfilters für die Grauwandlung</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Stärke des Farbfilters für die Grauwandlung</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Tageslicht</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Tonemapping mit der Lichtwirkung bei Tageslicht</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Dämmerung</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Tonemapping mit der Lichtwirkung der Dämmerung</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Tonemapping mit der Lichtwirkung bei Nacht</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Lichtwirkung</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Lichtwirkung des Tonemappings</translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation>Detailschutz</translation>
    </message>
    <message>
        <source>tooltip TM Detailschutz Slider</source>
        <translation>Schutz der Details an Kanten beim Tonemapping</translation>
    </message>
    <message>
        <source>Lupe</source>
        <translation>Lupe</translation>
    </message>
    <message>
        <source>RadarWindow Button</source>
        <translation>Vergleichsfenster</translation>
    </message>
    <message>
        <source>Tooltip RadarWindow Button</source>
        <translation>Vorher und Nachher im Vergleichsfenster zeigen</translation>
    </message>
    <message>
        <source>tooltip Radar groupBox</source>
        <translation>Vorher und Nachher unter dem Mauszeiger; die Lupe wird mit der Tastenkombination festgehalten</translation>
    </message>
    <message>
        <source>Vergleichsansicht</source>
        <translation>Vergleichsansicht</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>Keine Strukturerkennung</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>leer</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Szene: Landschaft</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organisch</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>blauer Himmel</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>Wolken/Nebel</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>andere</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Szene: Altstadt</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>Himmel</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>Holz/Steine</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>Beton/Wolken</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Szene: Strand</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>Sand</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>Wasser/Himmel</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>Wolken/Gischt</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Szene: Blumen</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>Blüten</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Szene: Wald</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>grünes Laub</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>Herbstlaub</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>Himmel/Wolken</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Szene: Wüste</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>Sand/Steine</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Szene: Schneeberge</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>Schnee/Wolken</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Nach Schärfe gewichten</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>hohe Schärfe</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>mittlere Schärfe</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>geringe Schärfe</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Nach Helligkeit gewichten</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Nach Farbe gewichten</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>kräftige Farbe</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>normale Farbe</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>geringe Farbe</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Struktur-Assistent</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Szenentyp für die Strukturerkennung wählen und die Inhaltsklassen gewichten</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Erkannte Struktur anzeigen</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Alle Gewichte auf 0 setzen</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Alle Gewichte auf 100 % setzen</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Gewicht dieser Inhaltsklasse</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Glättung der erkannten Struktur</translation>
    </message>
    <message>
        <source>Farbfilter aktiv</source>
        <translation>Farbfilter aktiv</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>gewählte Filter</translation>
    </message>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>Die gewählten Filter werden von oben nach unten auf das Bild angewendet</translation>
    </message>
    <message>
        <source>alle gewählten Filter aktivieren</source>
        <translation>alle gewählten Filter aktivieren</translation>
    </message>
    <message>
        <source>alle bis zum selektierten Filter einschalten</source>
        <translation>alle bis zum selektierten Filter einschalten</translation>
    </message>
    <message>
        <source>nur selektierten Filter einschalten</source>
        <translation>nur selektierten Filter einschalten</translation>
    </message>
    <message>
        <source>alle gewählten Filter deaktivieren</source>
        <translation>alle gewählten Filter deaktivieren</translation>
    </message>
    <message>
        <source>globale Intensität</source>
        <translation>globale Intensität</translation>
    </message>
    <message>
        <source>tooltip PP Intensität Slider</source>
        <translation>Stärke aller gewählten Filter zusammen</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>keine Parameter verfügbar</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget lumora VERSION_PRO</source>
        <translation>&lt;b&gt;Expertenmodus&lt;/b&gt;&lt;br&gt;Wählen Sie Filter aus den Listen, stapeln Sie sie und stellen Sie ihre Parameter ein.&lt;br&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget RealtimeAnimMode</source>
        <translation>Die Wiedergabe-Taste eines Reglers spielt ihn in Echtzeit ab; Esc hält an.&lt;br&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget PanoramaMode</source>
        <translation>Im 360-Grad-Panoramamodus werden die Ränder nahtlos berechnet.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Titel Echtzeit-Wiedergabe</source>
        <translation>Echtzeit-Wiedergabe</translation>
    </message>
    <message>
        <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
        <translation>Die Echtzeit-Wiedergabe läuft nur im Vorschaumodus. Soll der Vorschaumodus eingeschaltet werden?</translation>
    </message>
    <message>
        <source>Operator entfernen</source>
        <translation>Operator entfernen</translation>
    </message>
    <message>
        <source>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</source>
        <translation>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</translation>
    </message>
    <message>
        <source>Alle Operatoren entfernen</source>
        <translation>Alle Operatoren entfernen</translation>
    </message>
    <message>
        <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
        <translation>Sollen alle Operatoren aus der Liste entfernt werden?</translation>
    </message>
    <message>
        <source>Preset Deckkraft verändert</source>
        <translation>Preset Deckkraft verändert</translation>
    </message>
    <message>
        <source>Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt.</source>
        <translation>Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt.</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSL</source>
        <translation>Farbraum HSL</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSV</source>
        <translation>Farbraum HSV</translation>
    </message>
    <message>
        <source>LUT Balance Lichter Überschrift</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>LUT Balance Schatten Überschrift</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>LUT Blackpoint</source>
        <translation>Schwarzpunkt</translation>
    </message>
    <message>
        <source>LUT Brightness</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>LUT Compression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>LUT Contrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>LUT Database</source>
        <translation>LUT-Datenbank</translation>
    </message>
    <message>
        <source>LUT Export</source>
        <translation>LUT exportieren</translation>
    </message>
    <message>
        <source>LUT Export Hald</source>
        <translation>Als Hald-Bild exportieren</translation>
    </message>
    <message>
        <source>LUT Intensity</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>LUT Layermethod</source>
        <translation>Ebenenmethode</translation>
    </message>
    <message>
        <source>LUT Name create new</source>
        <translation>Neuer LUT Fotostil</translation>
    </message>
    <message>
        <source>LUT Palette Helligkeit</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>LUT Palette Kontrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>LUT Palette Sättigung</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>LUT Saturation</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>LUT Title</source>
        <translation>LUT Fotostile</translation>
    </message>
    <message>
        <source>LUT Whitepoint</source>
        <translation>Weißpunkt</translation>
    </message>
    <message>
        <source>LUT balance Areas</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>LUT balance Light blue</source>
        <translation>Lichter Blau</translation>
    </message>
    <message>
        <source>LUT balance Light colortemp</source>
        <translation>Farbtemperatur Lichter</translation>
    </message>
    <message>
        <source>LUT balance Light green</source>
        <translation>Lichter Grün</translation>
    </message>
    <message>
        <source>LUT balance Light red</source>
        <translation>Lichter Rot</translation>
    </message>
    <message>
        <source>LUT balance Shadow blue</source>
        <translation>Schatten Blau</translation>
    </message>
    <message>
        <source>LUT balance Shadow colortemp</source>
        <translation>Farbtemperatur Schatten</translation>
    </message>
    <message>
        <source>LUT balance Shadow green</source>
        <translation>Schatten Grün</translation>
    </message>
    <message>
        <source>LUT balance Shadow red</source>
        <translation>Schatten Rot</translation>
    </message>
    <message>
        <source>LUT balance black</source>
        <translation>Balance Schatten</translation>
    </message>
    <message>
        <source>LUT balance blue</source>
        <translation>Balance Blau</translation>
    </message>
    <message>
        <source>LUT balance colortemp</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>LUT balance green</source>
        <translation>Balance Grün</translation>
    </message>
    <message>
        <source>LUT balance hue</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>LUT balance light hue</source>
        <translation>Farbton Lichter</translation>
    </message>
    <message>
        <source>LUT balance red</source>
        <translation>Balance Rot</translation>
    </message>
    <message>
        <source>LUT balance shadow hue</source>
        <translation>Farbton Schatten</translation>
    </message>
    <message>
        <source>LUT balance white</source>
        <translation>Balance Lichter</translation>
    </message>
    <message>
        <source>LUT colortone Areas</source>
        <translation>Farbtöne</translation>
    </message>
    <message>
        <source>LUT colortone blue</source>
        <translation>Blau Farbton</translation>
    </message>
    <message>
        <source>LUT colortone blue Brightness</source>
        <translation>Blau Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone blue Contrast</source>
        <translation>Blau Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone blue Saturation</source>
        <translation>Blau Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone cyan</source>
        <translation>Cyan Farbton</translation>
    </message>
    <message>
        <source>LUT colortone cyan Brightness</source>
        <translation>Cyan Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone cyan Contrast</source>
        <translation>Cyan Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone cyan Saturation</source>
        <translation>Cyan Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone green</source>
        <translation>Grün Farbton</translation>
    </message>
    <message>
        <source>LUT colortone green Brightness</source>
        <translation>Grün Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone green Contrast</source>
        <translation>Grün Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone green Saturation</source>
        <translation>Grün Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone purple</source>
        <translation>Violett Farbton</translation>
    </message>
    <message>
        <source>LUT colortone purple Brightness</source>
        <translation>Violett Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone purple Contrast</source>
        <translation>Violett Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone purple Saturation</source>
        <translation>Violett Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone red</source>
        <translation>Rot Farbton</translation>
    </message>
    <message>
        <source>LUT colortone red Brightness</source>
        <translation>Rot Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone red Contrast</source>
        <translation>Rot Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone red Saturation</source>
        <translation>Rot Sättigung</translation>
    </message>
    <message>
        <source>LUT colortone yellow</source>
        <translation>Gelb Farbton</translation>
    </message>
    <message>
        <source>LUT colortone yellow Brightness</source>
        <translation>Gelb Helligkeit</translation>
    </message>
    <message>
        <source>LUT colortone yellow Contrast</source>
        <translation>Gelb Kontrast</translation>
    </message>
    <message>
        <source>LUT colortone yellow Saturation</source>
        <translation>Gelb Sättigung</translation>
    </message>
    <message>
        <source>LUT from Image</source>
        <translation>LUT aus Bild</translation>
    </message>
    <message>
        <source>LUT neu erstellen</source>
        <translation>LUT neu erstellen</translation>
    </message>
    <message>
        <source>LUT parameter Areas</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>LUT protect Areas</source>
        <translation>Schützen</translation>
    </message>
    <message>
        <source>LUT protect lights</source>
        <translation>Lichter schützen</translation>
    </message>
    <message>
        <source>LUT protect mintones</source>
        <translation>Mitteltöne schützen</translation>
    </message>
    <message>
        <source>LUT protect organic</source>
        <translation>Pflanzen schützen</translation>
    </message>
    <message>
        <source>LUT protect saturation</source>
        <translation>Sättigung schützen</translation>
    </message>
    <message>
        <source>LUT protect shadows</source>
        <translation>Schatten schützen</translation>
    </message>
    <message>
        <source>LUT protect skin</source>
        <translation>Hauttöne schützen</translation>
    </message>
    <message>
        <source>LUT protect sky</source>
        <translation>Himmel schützen</translation>
    </message>
    <message>
        <source>LUT speichern</source>
        <translation>LUT speichern</translation>
    </message>
    <message>
        <source>LUT-Datei</source>
        <translation>LUT-Datei</translation>
    </message>
    <message>
        <source>LUT-Datei einladen</source>
        <translation>LUT-Datei einladen</translation>
    </message>
    <message>
        <source>My LUT style</source>
        <translation>Mein LUT Fotostil</translation>
    </message>
    <message>
        <source>Tooltip LUT Colortone Colorspace Combobox</source>
        <translation>Farbraum, in dem die Farbtöne verändert werden</translation>
    </message>
    <message>
        <source>Tooltip LUT Layermethod Combobox</source>
        <translation>Wie das Ergebnis des LUT mit dem Bild gemischt wird</translation>
    </message>
    <message>
        <source>Tooltip LUT Styles Combobox</source>
        <translation>LUT Fotostile aus der Datenbank</translation>
    </message>
    <message>
        <source>Wollen Sie einen neuen leeren LUT Fotostil erstellen und Ihre aktuellen Einstellungen verwerfen?</source>
        <translation>Wollen Sie einen neuen leeren LUT Fotostil erstellen und Ihre aktuellen Einstellungen verwerfen?</translation>
    </message>
    <message>
        <source>tooltip Creaste new Lut</source>
        <translation>Neuen leeren LUT erstellen</translation>
    </message>
    <message>
        <source>tooltip LUT Active Button</source>
        <translation>LUT ein- oder ausschalten</translation>
    </message>
    <message>
        <source>tooltip LUT AddDatabase Button</source>
        <translation>Aktuellen LUT in die Datenbank aufnehmen</translation>
    </message>
    <message>
        <source>tooltip LUT Area</source>
        <translation>Farblooks über dreidimensionale Farbtabellen (LUT)</translation>
    </message>
    <message>
        <source>tooltip LUT Blackpoint Slider</source>
        <translation>Regelt: Schwarzpunkt</translation>
    </message>
    <message>
        <source>tooltip LUT Brightness Slider</source>
        <translation>Regelt: Helligkeit</translation>
    </message>
    <message>
        <source>tooltip LUT Browser Button</source>
        <translation>LUT Fotostile als Vorschau durchsehen</translation>
    </message>
    <message>
        <source>tooltip LUT Compression Slider</source>
        <translation>Regelt: Kompression</translation>
    </message>
    <message>
        <source>tooltip LUT Contrast Slider</source>
        <translation>Regelt: Kontrast</translation>
    </message>
    <message>
        <source>tooltip LUT DelDatabase Button</source>
        <translation>Gewählten LUT aus der Datenbank entfernen</translation>
    </message>
    <message>
        <source>tooltip LUT Image Label</source>
        <translation>Bild, aus dem der LUT erstellt wurde</translation>
    </message>
    <message>
        <source>tooltip LUT Intensity Slider</source>
        <translation>Regelt: Stärke</translation>
    </message>
    <message>
        <source>tooltip LUT Layer Browser Button</source>
        <translation>Ebenenmethoden als Vorschau durchsehen</translation>
    </message>
    <message>
        <source>tooltip LUT Next Image Button</source>
        <translation>Nächstes Bild</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Helligkeit Button</source>
        <translation>Helligkeitsregler der Farbtöne zeigen</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Kontrast Button</source>
        <translation>Kontrastregler der Farbtöne zeigen</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Sättigung Button</source>
        <translation>Sättigungsregler der Farbtöne zeigen</translation>
    </message>
    <message>
        <source>tooltip LUT Prev Image Button</source>
        <translation>Vorheriges Bild</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Balance Button</source>
        <translation>Farbbalance zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Button</source>
        <translation>LUT entfernen und alles zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Colortone Button</source>
        <translation>Farbtöne zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Parameter Button</source>
        <translation>Parameter zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Protect Button</source>
        <translation>Schutz zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip LUT Saturation Slider</source>
        <translation>Regelt: Sättigung</translation>
    </message>
    <message>
        <source>tooltip LUT Save Button</source>
        <translation>LUT als .cube-Datei speichern</translation>
    </message>
    <message>
        <source>tooltip LUT Save Hald Button</source>
        <translation>LUT als Hald-Bild speichern</translation>
    </message>
    <message>
        <source>tooltip LUT SetDatabaseFolder Button</source>
        <translation>Ordner der LUT-Datenbank wählen</translation>
    </message>
    <message>
        <source>tooltip LUT Size17 Button</source>
        <translation>LUT mit 17 Stützpunkten je Farbe</translation>
    </message>
    <message>
        <source>tooltip LUT Size25 Button</source>
        <translation>LUT mit 25 Stützpunkten je Farbe</translation>
    </message>
    <message>
        <source>tooltip LUT Size32 Button</source>
        <translation>LUT mit 32 Stützpunkten je Farbe</translation>
    </message>
    <message>
        <source>tooltip LUT Size64 Button</source>
        <translation>LUT mit 64 Stützpunkten je Farbe</translation>
    </message>
    <message>
        <source>tooltip LUT Type1 Button</source>
        <translation>LUT-Art 1: ausgewogen</translation>
    </message>
    <message>
        <source>tooltip LUT Type2 Button</source>
        <translation>LUT-Art 2: farbgetreu</translation>
    </message>
    <message>
        <source>tooltip LUT Type3 Button</source>
        <translation>LUT-Art 3: kräftig</translation>
    </message>
    <message>
        <source>tooltip LUT Whitepoint Slider</source>
        <translation>Regelt: Weißpunkt</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light blue Slider</source>
        <translation>Regelt: Lichter Blau</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light colortemp Slider</source>
        <translation>Regelt: Farbtemperatur Lichter</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light green Slider</source>
        <translation>Regelt: Lichter Grün</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light red Slider</source>
        <translation>Regelt: Lichter Rot</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow blue Slider</source>
        <translation>Regelt: Schatten Blau</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow colortemp Slider</source>
        <translation>Regelt: Farbtemperatur Schatten</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow green Slider</source>
        <translation>Regelt: Schatten Grün</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow red Slider</source>
        <translation>Regelt: Schatten Rot</translation>
    </message>
    <message>
        <source>tooltip LUT balance black Slider</source>
        <translation>Regelt: Balance Schatten</translation>
    </message>
    <message>
        <source>tooltip LUT balance blue Slider</source>
        <translation>Regelt: Balance Blau</translation>
    </message>
    <message>
        <source>tooltip LUT balance button</source>
        <translation>Regler der Farbbalance zeigen</translation>
    </message>
    <message>
        <source>tooltip LUT balance colortemp Slider</source>
        <translation>Regelt: Farbtemperatur</translation>
    </message>
    <message>
        <source>tooltip LUT balance green Slider</source>
        <translation>Regelt: Balance Grün</translation>
    </message>
    <message>
        <source>tooltip LUT balance hue Slider</source>
        <translation>Regelt: Farbton</translation>
    </message>
    <message>
        <source>tooltip LUT balance light hue Slider</source>
        <translation>Regelt: Farbton Lichter</translation>
    </message>
    <message>
        <source>tooltip LUT balance red Slider</source>
        <translation>Regelt: Balance Rot</translation>
    </message>
    <message>
        <source>tooltip LUT balance shadow hue Slider</source>
        <translation>Regelt: Farbton Schatten</translation>
    </message>
    <message>
        <source>tooltip LUT balance white Slider</source>
        <translation>Regelt: Balance Lichter</translation>
    </message>
    <message>
        <source>tooltip LUT colortone button</source>
        <translation>Regler der Farbtöne zeigen</translation>
    </message>
    <message>
        <source>tooltip LUT from Image</source>
        <translation>LUT aus einem Bild erstellen</translation>
    </message>
    <message>
        <source>tooltip LUT from file</source>
        <translation>LUT aus einer .cube-Datei laden</translation>
    </message>
    <message>
        <source>tooltip LUT parameter button</source>
        <translation>Parameterregler zeigen</translation>
    </message>
    <message>
        <source>tooltip LUT protect button</source>
        <translation>Schutzregler zeigen</translation>
    </message>
    <message>
        <source>tooltip LUT protect lights Slider</source>
        <translation>Regelt: Lichter schützen</translation>
    </message>
    <message>
        <source>tooltip LUT protect midtones Slider</source>
        <translation>Mitteltöne vor dem LUT schützen</translation>
    </message>
    <message>
        <source>tooltip LUT protect saturation Slider</source>
        <translation>Regelt: Sättigung schützen</translation>
    </message>
    <message>
        <source>tooltip LUT protect shadows Slider</source>
        <translation>Regelt: Schatten schützen</translation>
    </message>
    <message>
        <source>tooltip LUT protect skin Slider</source>
        <translation>Regelt: Hauttöne schützen</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky Slider</source>
        <translation>Regelt: Himmel schützen</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky organic</source>
        <translation>Pflanzentöne vor dem LUT schützen</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Slider</source>
        <translation>Regelt: Rot Farbton</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Saturation Slider</source>
        <translation>Regelt: Rot Sättigung</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Brightness Slider</source>
        <translation>Regelt: Rot Helligkeit</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Contrast Slider</source>
        <translation>Regelt: Rot Kontrast</translation>
    </message>
    <message>
        <source>tooltip LUT balance yellow Slider</source>
        <translation>Farbton der Gelbtöne verschieben</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Saturation Slider</source>
        <translation>Regelt: Gelb Sättigung</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Brightness Slider</source>
        <translation>Regelt: Gelb Helligkeit</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Contrast Slider</source>
        <translation>Regelt: Gelb Kontrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Slider</source>
        <translation>Regelt: Grün Farbton</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Saturation Slider</source>
        <translation>Regelt: Grün Sättigung</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Brightness Slider</source>
        <translation>Regelt: Grün Helligkeit</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Contrast Slider</source>
        <translation>Regelt: Grün Kontrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Slider</source>
        <translation>Regelt: Cyan Farbton</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Saturation Slider</source>
        <translation>Regelt: Cyan Sättigung</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Brightness Slider</source>
        <translation>Regelt: Cyan Helligkeit</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Contrast Slider</source>
        <translation>Regelt: Cyan Kontrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Slider</source>
        <translation>Regelt: Blau Farbton</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Saturation Slider</source>
        <translation>Regelt: Blau Sättigung</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Brightness Slider</source>
        <translation>Regelt: Blau Helligkeit</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Contrast Slider</source>
        <translation>Regelt: Blau Kontrast</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Slider</source>
        <translation>Regelt: Violett Farbton</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Saturation Slider</source>
        <translation>Regelt: Violett Sättigung</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Brightness Slider</source>
        <translation>Regelt: Violett Helligkeit</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Contrast Slider</source>
        <translation>Regelt: Violett Kontrast</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Geometrien einfügen</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Alle Geometrien löschen</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Sollen alle Geometrien für diesen Effekt entfernt werden?</translation>
    </message>
    <message>
        <source>Hald-Bild Groesse</source>
        <translation>Hald-Bild Größe</translation>
    </message>
    <message>
        <source>In welcher Groesse soll das Hald-Bild gespeichert werden?</source>
        <translation>In welcher Größe soll das Hald-Bild gespeichert werden?</translation>
    </message>
    <message>
        <source>25 Stuetzpunkte</source>
        <translation>25 Stützpunkte</translation>
    </message>
    <message>
        <source>64 Stuetzpunkte</source>
        <translation>64 Stützpunkte</translation>
    </message>
    <message>
        <source>256 Stuetzpunkte</source>
        <translation>256 Stützpunkte</translation>
    </message>
    <message>
        <source>LUT als Hald-Bild speichern</source>
        <translation>LUT als Hald-Bild speichern</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Bild einladen</translation>
    </message>
    <message>
        <source>Hald Bild zu LUT kovertieren</source>
        <translation>Hald-Bild in LUT konvertieren</translation>
    </message>
    <message>
        <source>Es wurde kein gueltiges Hald Bild gefunden.</source>
        <translation>Es wurde kein gültiges Hald-Bild gefunden.</translation>
    </message>
    <message>
        <source>LUT from Hald-25</source>
        <translation>LUT aus Hald-25</translation>
    </message>
    <message>
        <source>LUT from Hald-64</source>
        <translation>LUT aus Hald-64</translation>
    </message>
    <message>
        <source>LUT from Hald-256</source>
        <translation>LUT aus Hald-256</translation>
    </message>
    <message>
        <source>LUT nichts ausgewählt</source>
        <translation>Keine LUT ausgewählt</translation>
    </message>
    <message>
        <source>LUT Add Database Dialog</source>
        <translation>LUT zur Datenbank hinzufügen</translation>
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
        <translation>Der Name darf weder Pfadtrenner (/ oder \) noch &quot;..&quot; enthalten.</translation>
    </message>
    <message>
        <source>LUT Datenbank</source>
        <translation>LUT Datenbank</translation>
    </message>
    <message>
        <source>Ein LUT Stil dieses Namens ist bereits gespeichert. Wollen Sie ihn ersetzen?</source>
        <translation>Ein LUT Stil dieses Namens ist bereits gespeichert. Wollen Sie ihn ersetzen?</translation>
    </message>
    <message>
        <source>LUT Preset löschen</source>
        <translation>LUT-Voreinstellung löschen</translation>
    </message>
    <message>
        <source>LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?</source>
        <translation>Wollen Sie die aktuell ausgewählte Voreinstellung löschen?</translation>
    </message>
    <message>
        <source>LUT Datenbank-Pfad auswählen</source>
        <translation>LUT Datenbank-Pfad auswählen</translation>
    </message>
    <message>
        <source>Pfad gesetzt</source>
        <translation>Pfad gesetzt</translation>
    </message>
    <message>
        <source>Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien (.cube) importiert.</source>
        <translation>Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien (.cube) importiert.</translation>
    </message>
    <message>
        <source>My LUT Savename</source>
        <translation>Meine LUT</translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Überschrift</source>
        <translation>LUT aus der Bilddifferenz</translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Inhalt</source>
        <translation>Alles, was die aktuelle Nachbearbeitung am Bild verändert, wird in eine LUT übertragen.</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Dateiname LUT from Difference</source>
        <translation>LUT aus Differenz</translation>
    </message>
    <message>
        <source>kein LUT vorhanden</source>
        <translation>Keine LUT vorhanden</translation>
    </message>
    <message>
        <source>Es sind keine LUT Stile gespeichert.</source>
        <translation>Es sind keine LUT Stile gespeichert.</translation>
    </message>
    <message>
        <source>LUT Browser</source>
        <translation>LUT Browser</translation>
    </message>
    <message>
        <source>LUT Browser trotz Verlust der aktuellen Einstellungen starten?</source>
        <translation>LUT Browser trotz Verlust der aktuellen Einstellungen starten?</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Autor:</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titel:</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation>Fortfahren</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>RAW-Entwicklung lumora</source>
        <translation>RAW-Entwicklung lumora</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Motiv</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>Motiv der Aufnahmen wählen</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Architektur</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Nachtaufnahme</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Porträt</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Alte Gewölbe</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Innenaufnahme</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Pflanzen</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Gewässer</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Makroaufnahme</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Skalierung</translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Größe der entwickelten RAW-Bilder festlegen</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Bildfläche in Prozent der Originalgröße</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>B-Spline 1. Ordnung</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>bilinear</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>Kubischer B-Spline</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>Kubisch</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-Spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>Sinc-Filter</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Interpolationsverfahren für die Skalierung</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation>Farbraum</translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>RAW-Bilder in einen anderen Farbraum umrechnen</translation>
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
        <translation>Zielfarbraum der RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>Weißabgleich</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Weißabgleich der RAW-Bilder festlegen</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Lichtquelle der Aufnahme wählen</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>automatisch</translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation>Kerzenschein</translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation>Glühbirne 60 Watt</translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation>Glühbirne 100 Watt</translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation>Glühbirne 200 Watt</translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation>Halogenlampe</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation>Leuchtstofflampe</translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation>Morgen-/Abendsonne</translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation>Vor-/Nachmittagssonne</translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation>Mittagssonne</translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation>bedeckter Himmel</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Nebel</translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation>Blauer Himmel (Schatten)</translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation>nördliches Himmelslicht</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Farbtemperatur der Lichtquelle in Kelvin</translation>
    </message>
    <message>
        <source>RAW-Optionen</source>
        <translation>RAW-Optionen</translation>
    </message>
    <message>
        <source>RAW Optionen Groupbox</source>
        <translation>Optionen für das Einlesen der RAW-Dateien</translation>
    </message>
    <message>
        <source>automatische Farb-Normalisierung</source>
        <translation>automatische Farb-Normalisierung</translation>
    </message>
    <message>
        <source>tooltip RAW auto-Normalize </source>
        <translation>Farben der RAW-Bilder automatisch auf den vollen Tonwertumfang strecken</translation>
    </message>
    <message>
        <source>Kameradislay Anpassung</source>
        <translation>Kameradislay Anpassung</translation>
    </message>
    <message>
        <source>tooltip RAW ajpgprvlum</source>
        <translation>Helligkeit und Farben an die eingebettete Vorschau der Kamera angleichen</translation>
    </message>
    <message>
        <source>automatische Optimieren</source>
        <translation>automatische Optimieren</translation>
    </message>
    <message>
        <source>tooltip RAW auto-Optimize </source>
        <translation>Belichtung der RAW-Bilder beim Laden automatisch optimieren</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation>automatische Drehung</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Bilder nach der EXIF-Ausrichtung automatisch drehen</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Entrauschen</translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Bildrauschen der RAW-Bilder reduzieren</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Qualität normal</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Rauschreduzierung in normaler Qualität, schnell</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>Qualität hoch</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Rauschreduzierung in hoher Qualität, langsamer</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Qualität ultra</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>Rauschreduzierung in höchster Qualität, am langsamsten</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>Schärfe des entrauschten Bildes</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation>dunkle Bilder stärker entrauschen</translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Dunklere Bilder der Reihe stärker entrauschen</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation>Hotpixel korrigieren</translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Einzelne helle Fehlpixel des Sensors entfernen</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation>Optimierung der Belichtung</translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Belichtung der Bilder beim Laden optimieren</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation>Belichtung optimieren</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Belichtung der einzelnen Bilder angleichen</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation>dunkle Bereiche farblich optimieren</translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Farbstiche in dunklen Bereichen entfernen</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation>Details in Lichtern extrahieren</translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Zeichnung in hellen Bildbereichen zurückholen</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation>original Sensordaten verwenden (RAW)</translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Für die Optimierung die unbearbeiteten Sensordaten der RAW-Datei verwenden</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Ausrichtung</translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Bilder der Belichtungsreihe aneinander ausrichten</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Qualität schnell</translation>
    </message>
    <message>
        <source>Qualität ultra PLUS</source>
        <translation>Qualität ultra PLUS</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Schnelle Ausrichtung mit geringer Genauigkeit</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Ausrichtung in normaler Qualität</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Genaue Ausrichtung, langsamer</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>Sehr genaue Ausrichtung, lange Berechnungszeit</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra plus</source>
        <translation>Höchste Genauigkeit der Ausrichtung, sehr lange Berechnungszeit</translation>
    </message>
    <message>
        <source>MTB Size 2</source>
        <translation>MTB-Größe 2</translation>
    </message>
    <message>
        <source>MTB Size 4</source>
        <translation>MTB-Größe 4</translation>
    </message>
    <message>
        <source>MTB Size 6</source>
        <translation>MTB-Größe 6</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtung MTBsize</source>
        <translation>Blockgröße der Median-Schwellwert-Bitmaps für die Ausrichtung</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation>automatischer Beschnitt ausgerichteter Bilder</translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Leere Ränder nach der Ausrichtung automatisch abschneiden</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>Keine Interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Lineare Interpolation</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Quadratische Interpolation</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Kubische Interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>S-Kurven-Interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>Quadratische S-Kurven-Interpolation</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>Kubische S-Kurven-Interpolation</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation zur Verringerung von Ausrichtungsartefakten</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation>Verschiebung korrigieren</translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Seitliche und senkrechte Verschiebung zwischen den Aufnahmen ausgleichen</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation>Kamerarotation korrigieren</translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Drehung der Kamera zwischen den Aufnahmen ausgleichen</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation>Kamerazoom korrigieren</translation>
    </message>
    <message>
        <source>RAW Align Zoom</source>
        <translation>Abweichende Brennweite oder Entfernung zwischen den Aufnahmen ausgleichen</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation>Bewegung/ Scherung/ Drehung korrigieren</translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Bewegung, Scherung und Drehung einzelner Bildbereiche ausgleichen</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation>Mikrodetails korrigieren</translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Feinste Abweichungen auf Pixelebene ausgleichen</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation>Genauigkeit</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>Genauigkeit der Ausrichtung</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation>Suchradius</translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>Größte gesuchte Verschiebung in Pixeln</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation>genetischen Algorithmus verwenden</translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Ausrichtung mit einem genetischen Algorithmus suchen: genauer, aber langsamer</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Geisterbilder durch bewegte Motive entfernen</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Lokale MTB verwenden</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Geisterbilder mit lokalen Median-Schwellwert-Bitmaps erkennen</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Landschaft/Himmel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Straßen/Gebäude</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Menschen/Tiere</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Sportwagen/Feuer</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Motiv für die lokale Geisterbilderkennung</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Stärke der Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Schärfe der Übergänge korrigierter Bereiche</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Für Panoramen: Geisterbilder auch an den Bildrändern korrigieren</translation>
    </message>
    <message>
        <source>Verläufe</source>
        <translation>Verläufe</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton1</source>
        <translation>Verlauf 1</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton2</source>
        <translation>Verlauf 2</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton3</source>
        <translation>Verlauf 3</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton4</source>
        <translation>Verlauf 4</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton5</source>
        <translation>Verlauf 5</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton6</source>
        <translation>Verlauf 6</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton7</source>
        <translation>Verlauf 7</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton8</source>
        <translation>Verlauf 8</translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation>Gradientengröße</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>RAW DeGhost Gradient Slider</source>
        <translation>Größe des Verlaufs</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation>Gradientenuntergrenze</translation>
    </message>
    <message>
        <source>RAW DeGhost GradientMinimum Slider</source>
        <translation>Kleinster Wert des Verlaufs</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Auf Standardwerte zurücksetzen</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Fenster immer anzeigen</translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Dieses Fenster bei jedem Laden einer Belichtungsreihe anzeigen</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Übernehmen und Bilder laden</translation>
    </message>
    <message>
        <source>Achtung: Lange Berechnungszeit</source>
        <translation>Achtung: Lange Berechnungszeit</translation>
    </message>
    <message>
        <source>Alignmentmodus ultra führt zu sehr langen Berechnnungszeiten.</source>
        <translation>Alignmentmodus ultra führt zu sehr langen Berechnnungszeiten.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumora Topic</source>
        <translation>&lt;h3&gt;Ladeoptionen&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumora</source>
        <translation>&lt;p&gt;Legen Sie fest, wie die Bilder der Belichtungsreihe geladen werden: Größe, Farbraum, Weißabgleich und die Optionen der RAW-Entwicklung. Bestätigen Sie mit der grünen Schaltfläche.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow AllowScaling</source>
        <translation>&lt;p&gt;Die Skalierung verkleinert große RAW-Bilder beim Laden und verkürzt so die Berechnungszeit.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow Exif-Orientation</source>
        <translation>&lt;p&gt;Mit der automatischen Drehung werden hochformatige Aufnahmen nach ihrer EXIF-Ausrichtung aufgerichtet.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HDRRawformatWindow</name>
    <message>
        <source>Rawformat Window Title</source>
        <translation>Unterstützte RAW-Formate</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Hersteller:</translation>
    </message>
    <message>
        <source>Tooltip Hersteller wählen</source>
        <translation>Liste auf einen Hersteller beschränken</translation>
    </message>
    <message>
        <source>alle Hersteller</source>
        <translation>alle Hersteller</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>im Browser öffnen</translation>
    </message>
    <message>
        <source>Tooltip Rawformat im Browser öffnen</source>
        <translation>Liste der Kameras im Webbrowser öffnen</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Rawformat Window verlassen</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Rawformat Title</source>
        <translation>Unterstützte Kameras</translation>
    </message>
    <message>
        <source>Suchfilter</source>
        <translation>Suchfilter</translation>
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
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Statistikfenster verlassen</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel, %3 Megapixel; höchstens %4 Megapixel)</source>
        <translation>Das Bild ist zu groß (%1 x %2 Pixel, %3 Megapixel; höchstens %4 Megapixel)</translation>
    </message>
    <message>
        <source>Das Dekodieren der Bilddatei dauerte zu lange und wurde nach %1 s abgebrochen</source>
        <translation>Das Dekodieren der Bilddatei dauerte zu lange und wurde nach %1 s abgebrochen</translation>
    </message>
    <message>
        <source>Das Farbprofil ist zu groß und wird nicht verwendet (%1 MB)</source>
        <translation>Das Farbprofil ist zu groß und wird nicht verwendet (%1 MB)</translation>
    </message>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Datei ist kein Bild</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Datei konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Der Bilddekoder konnte nicht gestartet werden</source>
        <translation>Der Bilddekoder konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>Die Bilddatei hat den Bilddekoder zum Absturz gebracht oder seine Grenzen überschritten</source>
        <translation>Die Bilddatei hat den Bilddekoder zum Absturz gebracht oder seine Grenzen überschritten</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht gelesen werden (%1)</source>
        <translation>Die Bilddatei konnte nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>Die Bilddatei nennt keine gültige Bildgröße</source>
        <translation>Die Bilddatei nennt keine gültige Bildgröße</translation>
    </message>
    <message>
        <source>Die Bilddaten sind beschädigt (%1)</source>
        <translation>Die Bilddaten sind beschädigt (%1)</translation>
    </message>
    <message>
        <source>Die Bilddaten sind unvollständig oder beschädigt (%1)</source>
        <translation>Die Bilddaten sind unvollständig oder beschädigt (%1)</translation>
    </message>
    <message>
        <source>Die Datei endet, bevor die Bilddaten vollständig sind</source>
        <translation>Die Datei endet, bevor die Bilddaten vollständig sind</translation>
    </message>
    <message>
        <source>Die Datei endet, bevor die Bilddaten vollständig sind (%1 von %2 Bytes)</source>
        <translation>Die Datei endet, bevor die Bilddaten vollständig sind (%1 von %2 Bytes)</translation>
    </message>
    <message>
        <source>Die Datei ist leer</source>
        <translation>Die Datei ist leer</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher für das Bild (%1 x %2 Pixel, %3 Megapixel, %4 MB; verfügbar %5 MB)</source>
        <translation>Nicht genügend Speicher für das Bild (%1 x %2 Pixel, %3 Megapixel, %4 MB; verfügbar %5 MB)</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Datei konnte nicht geladen werden.</translation>
    </message>
    <message>
        <source>Hotpixel werden entfernt</source>
        <translation>Hotpixel werden entfernt</translation>
    </message>
    <message>
        <source>dunkle Bereiche werden optimiert</source>
        <translation>dunkle Bereiche werden optimiert</translation>
    </message>
    <message>
        <source>Weißabgleich wird berechnet</source>
        <translation>Weißabgleich wird berechnet</translation>
    </message>
    <message>
        <source>Entrauschen wird berechnet</source>
        <translation>Entrauschen wird berechnet</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>Die Bilddatei konnte nicht neu geladen werden</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>Die neu geladene Bilddatei hat nicht die passene Auflösung</translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>Es steht nicht genug Arbeitsspeicher zur Verfügung.</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Kritischer Fehler</translation>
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
        <translation>Texturdatenbank speichern</translation>
    </message>
    <message>
        <source>RAW-Entwicklung</source>
        <translation>RAW-Entwicklung</translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation>Bilder laden</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Ladevorgang</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Bildvorbereitung</translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation>Bildausrichtung</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Geisterbildkorrektur</translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation>Belichtungsoptimierung</translation>
    </message>
    <message>
        <source>Systemtexturen werden geladen...</source>
        <translation>Systemtexturen werden geladen...</translation>
    </message>
    <message>
        <source>Belichtungsreihe analysieren</source>
        <translation>Belichtungsreihe analysieren</translation>
    </message>
    <message>
        <source>Signifikanz-Prüfung</source>
        <translation>Signifikanz-Prüfung</translation>
    </message>
    <message>
        <source>Nicht signifikante Bilder entfernen...</source>
        <translation>Nicht signifikante Bilder entfernen...</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Projekt speichern</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Projekt laden</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Undo recovery</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Tonemapping</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Bild speichern</translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation>Undo-Daten bereinigen</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Bild einladen</translation>
    </message>
    <message>
        <source>Verlauf aktualisieren</source>
        <translation>Verlauf aktualisieren</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Tiefenkarte speichern</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Maske speichern</translation>
    </message>
    <message>
        <source>Druck wird vorbereitet</source>
        <translation>Druck wird vorbereitet</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Schärfeprüfung der Bildsequenz</source>
        <translation>Schärfeprüfung der Bildsequenz</translation>
    </message>
    <message>
        <source>Bildsequenz Stapeln</source>
        <translation>Bildsequenz Stapeln</translation>
    </message>
    <message>
        <source>Gestapeltes Bild wird gespeichert...</source>
        <translation>Gestapeltes Bild wird gespeichert...</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Belichtungsreihe erzeugen</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Belichtungsreihe exportieren</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Video in Bildsequenz umwandeln</translation>
    </message>
    <message>
        <source>Web-Animation</source>
        <translation>Web-Animation</translation>
    </message>
</context>
<context>
    <name>SettingsNotices</name>
    <message>
        <source>Die Einstellungen können nicht gespeichert werden: in &quot;%1&quot; kann nicht geschrieben werden. Änderungen gelten nur bis zum Programmende.</source>
        <translation>Die Einstellungen können nicht gespeichert werden: in &quot;%1&quot; kann nicht geschrieben werden. Änderungen gelten nur bis zum Programmende.</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Einstellungsdateien waren beschädigt oder zu groß und wurden beiseitegelegt (%1). Für sie gelten die Standardeinstellungen.</source>
        <translation>Einstellungsdateien waren beschädigt oder zu groß und wurden beiseitegelegt (%1). Für sie gelten die Standardeinstellungen.</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialisiere System</translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Statistik</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Programmstarts</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Laden &amp; Speichern</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Einzelbilder eingeladen</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Ergebnisbilder gespeichert</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Bestehende Projekte eingeladen</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>Neue Projekte angelegt</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Größte geladene Bilddatei (in Megapixel)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>An Externe Programme übertragene Bilddateien</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Vom Plugin importierte Bilddateien</translation>
    </message>
    <message>
        <source>Gesicherte Wiederherstellungspunkte</source>
        <translation>Gesicherte Wiederherstellungspunkte</translation>
    </message>
    <message>
        <source>Geladene Wiederherstellungspunkte</source>
        <translation>Geladene Wiederherstellungspunkte</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Einzelbilder per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projekte per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Ordner per Drag &amp; Drop geladen</translation>
    </message>
    <message>
        <source>Addons importiert</source>
        <translation>Addons importiert</translation>
    </message>
    <message>
        <source>Addons entfernt</source>
        <translation>Addons entfernt</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-Processing &amp; Voreinstellungen</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Aufwendigste Berechnung (in Sekunden)</translation>
    </message>
    <message>
        <source>Echtzeit Animationsmodus</source>
        <translation>Echtzeit Animationsmodus</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Voreinstellungen erzeugt</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Voreinstellungen gelöscht</translation>
    </message>
    <message>
        <source>Voreinstellungen importiert</source>
        <translation>Voreinstellungen importiert</translation>
    </message>
    <message>
        <source>Voreinstellungen exportiert</source>
        <translation>Voreinstellungen exportiert</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Voreinstellungen umbenannt</translation>
    </message>
    <message>
        <source>Preset-Combiner</source>
        <translation>Preset-Combiner</translation>
    </message>
    <message>
        <source>Preset-Gallery erstellt</source>
        <translation>Preset-Gallery erstellt</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Modulnutzung</translation>
    </message>
    <message>
        <source>Bilddaten-Browser geöffnet</source>
        <translation>Bilddaten-Browser geöffnet</translation>
    </message>
    <message>
        <source>Stapelverarbeitung geöffnet</source>
        <translation>Stapelverarbeitung geöffnet</translation>
    </message>
    <message>
        <source>Panoramaviewer geöffnet</source>
        <translation>Panoramaviewer geöffnet</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>EXIF-Informationen geöffnet</translation>
    </message>
    <message>
        <source>Histogramm geöffnet</source>
        <translation>Histogramm geöffnet</translation>
    </message>
    <message>
        <source>Vergleichsfenster geöffnet</source>
        <translation>Vergleichsfenster geöffnet</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>RAW-Entwicklung geöffnet</translation>
    </message>
    <message>
        <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
        <translation>Kratzer &amp; Sensorfehlerkorrektur geöffnet</translation>
    </message>
    <message>
        <source>lokale Anpassungen geöffnet</source>
        <translation>lokale Anpassungen geöffnet</translation>
    </message>
    <message>
        <source>Farbmodul geöffnet</source>
        <translation>Farbmodul geöffnet</translation>
    </message>
    <message>
        <source>Verlaufs-Browser geöffnet</source>
        <translation>Verlaufs-Browser geöffnet</translation>
    </message>
    <message>
        <source>Grenzpixelanzeige angesehen</source>
        <translation>Grenzpixelanzeige angesehen</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Einstellungen geöffnet</translation>
    </message>
    <message>
        <source>Benchmark geöffnet</source>
        <translation>Benchmark geöffnet</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Hilfe geöffnet</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Homepage aufgerufen</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>Über-Fenster angezeigt</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Fenster zurückgesetzt</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Zusatzfunktionen</translation>
    </message>
    <message>
        <source>Eingangsbilddaten zugeschnitten</source>
        <translation>Eingangsbilddaten zugeschnitten</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Belichtungsreihe horizontal gespiegelt</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Belichtungsreihe vertikal gespiegelt</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Belichtungsreihe nach links rotiert</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Belichtungsreihe nach rechts rotiert</translation>
    </message>
</context>
<context>
    <name>WindowsRegistryHelper</name>
    <message>
        <source>Lumora Quorvane Projektdatei</source>
        <translation>Lumora Quorvane Projektdatei</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>HDR-Gewichtungsvorgaben</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Vorgaben für die globale Gewichtung der Bilder der Belichtungsreihe</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Gleichmäßig</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Nach Helligkeit</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Nach Übereinstimmung</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Nach Helligkeit und Übereinstimmung</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Bild der Belichtungsreihe ein- oder ausschalten</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Belichtungsreihe mit %n Bild(ern)</numerusform>
            <numerusform>Belichtungsreihe mit %n Bild(ern)</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Belichtungsreihe</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget lumora</source>
        <translation>Die Belichtungsreihe: das erste Bild mit Schalter, Gewicht und Belichtungswert.</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>Bild der Belichtungsreihe in der Vorschau zeigen</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Gewichtungsbild in der Vorschau zeigen</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferImage Button</source>
        <translation>Bild an den selektiven Pinsel übergeben</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferMask Button</source>
        <translation>Gewichtungsbild als Maske an den selektiven Pinsel übergeben</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation>Synthetisch</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Synthetisches Bild aus diesem Bild erzeugen</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Bild entfernen</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Globales Gewicht</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>Anteil dieses Bildes am HDR-Bild</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Belichtungswert</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Belichtungswert dieses Bildes</translation>
    </message>
    <message>
        <source>Löschen nicht möglich</source>
        <translation>Löschen nicht möglich</translation>
    </message>
    <message>
        <source>Dieses Bild kann nicht gelöscht werden, da es momentan das einzig aktive Bild ist.</source>
        <translation>Dieses Bild kann nicht gelöscht werden, da es momentan das einzig aktive Bild ist.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
<context>
    <name>_QPreviewLabel</name>
    <message>
        <source>Leertaste zum stoppen</source>
        <translation>Leertaste zum stoppen</translation>
    </message>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation>Vorschaubilder werden erzeugt</translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation>Bitte einen Moment Geduld</translation>
    </message>
    <message>
        <source>Galerie wird erstellt</source>
        <translation>Galerie wird erstellt</translation>
    </message>
    <message>
        <source>ESC zum abbrechen</source>
        <translation>ESC zum abbrechen</translation>
    </message>
    <message>
        <source>Minuten</source>
        <translation>Minuten</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minute</translation>
    </message>
    <message>
        <source>Sekunden</source>
        <translation>Sekunden</translation>
    </message>
    <message>
        <source>verbleibende Berechnungszeit</source>
        <translation>verbleibende Berechnungszeit</translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Favourit</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Einstellungen speichern</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Suchfilter setzen</source>
        <translation>Suchfilter setzen</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Voreinstellung kopieren</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Vergeben Sie einen Namen:</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Kopie</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Voreinstellung umbenennen</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Vergeben Sie einen neuen Namen:</translation>
    </message>
    <message>
        <source>Vergeben Sie einen Suchfilter für diese Voreinstellung.</source>
        <translation>Vergeben Sie einen Suchfilter für diese Voreinstellung.</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Voreinstellung zurücksetzen</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Voreinstellung löschen</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Alle</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Nassplatte</source>
        <translation>Nassplatte</translation>
    </message>
    <message>
        <source>Rollfilm</source>
        <translation>Rollfilm</translation>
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
        <translation>Pocket Kamera</translation>
    </message>
    <message>
        <source>Alte Zeitung</source>
        <translation>Alte Zeitung</translation>
    </message>
    <message>
        <source>Plastiklinse</source>
        <translation>Plastiklinse</translation>
    </message>
    <message>
        <source>Lomografie</source>
        <translation>Lomografie</translation>
    </message>
    <message>
        <source>Kamera Obscura</source>
        <translation>Kamera Obscura</translation>
    </message>
    <message>
        <source>Freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>Fehlbelichtung</source>
        <translation>Fehlbelichtung</translation>
    </message>
    <message>
        <source>Cross Color</source>
        <translation>Cross Color</translation>
    </message>
    <message>
        <source>Favouriten</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>Keine Voreinstellungen für die Nachbearbeitung gefunden! Bitte installieren Sie das Programm neu...</translation>
    </message>
    <message>
        <source>tooltip Galerie erstellen</source>
        <translation>HTML-Galerie aller Voreinstellungen erstellen</translation>
    </message>
    <message>
        <source>tooltip PresetBrowser erstellen</source>
        <translation>Voreinstellungen im Browser ansehen</translation>
    </message>
    <message>
        <source>tooltip Votreinstellungen kombinieren</source>
        <translation>Voreinstellungen kombinieren</translation>
    </message>
    <message>
        <source>Preset Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Tooltip Preset Import</source>
        <translation>Voreinstellungen importieren</translation>
    </message>
    <message>
        <source>Tooltip Shop</source>
        <translation>Weitere Voreinstellungen im Shop</translation>
    </message>
    <message>
        <source>Preset Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Tooltip Preset Export</source>
        <translation>Voreinstellungen exportieren</translation>
    </message>
    <message>
        <source>Tooltip PP Preset Suchfilter</source>
        <translation>Voreinstellungen nach Name oder Suchfilter durchsuchen</translation>
    </message>
    <message>
        <source>Tooltip PP Preset SearchTag Combobox</source>
        <translation>Einen gesammelten Suchfilter wählen</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Ein Klick auf das Bild wendet die Voreinstellung an</translation>
    </message>
    <message>
        <source>SearchTag Benutzer</source>
        <translation>Eigene Suche</translation>
    </message>
    <message>
        <source>SearchTag leer</source>
        <translation>Kein Suchfilter</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget lumora</source>
        <translation>Voreinstellungen: jede Kachel zeigt das aktuelle Bild mit ihrer Voreinstellung; ein Klick wendet sie an. </translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetCombiner</source>
        <translation>Der Kombinierer mischt mehrere Voreinstellungen zu einer neuen. </translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetImportExport</source>
        <translation>Import und Export tauschen Voreinstellungen als Dateien aus.</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Voreinstellungen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; existiert nicht.</source>
        <translation>Die Voreinstellung &quot;%1&quot; existiert nicht.</translation>
    </message>
    <message>
        <source>Die Kopie der Voreinstellung konnte nicht als &quot;%1&quot; gespeichert werden.</source>
        <translation>Die Kopie der Voreinstellung konnte nicht als &quot;%1&quot; gespeichert werden.</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>Die Voreinstellung &quot;%1&quot; konnte nicht gelöscht werden.</translation>
    </message>
    <message>
        <source>Die Reihenfolge der Voreinstellungen konnte nicht gespeichert werden.</source>
        <translation>Die Reihenfolge der Voreinstellungen konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>MeinPreset</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Preset exportieren</translation>
    </message>
    <message>
        <source>Die Voreinstellung konnte nicht als &quot;%1&quot; exportiert werden.</source>
        <translation>Die Voreinstellung konnte nicht als &quot;%1&quot; exportiert werden.</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Presets importieren</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Preset-Import</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Importierte Presets:</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Bereits vorhandene Presets:</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Inkompatible Presets:</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Fehlerhafte Presets:</translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation>Zu Addons gehörende Presets:</translation>
    </message>
    <message>
        <source>Nicht kopierte Presets:</source>
        <translation>Nicht kopierte Presets:</translation>
    </message>
    <message>
        <source>Leere Auswahl</source>
        <translation>Leere Auswahl</translation>
    </message>
    <message>
        <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
        <translation>Aktuell sind keine Voreinstellungen ausgewählt</translation>
    </message>
    <message>
        <source>Viele Bilder zur Berechnung</source>
        <translation>Viele Bilder zur Berechnung</translation>
    </message>
    <message>
        <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
        <translation>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</translation>
    </message>
    <message>
        <source>Vorschaumodus?</source>
        <translation>Vorschaumodus?</translation>
    </message>
    <message>
        <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
        <translation>Soll die Gallerie in der Vorschaugröße erzeugt werden?</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Speicherpfad auswählen</translation>
    </message>
    <message>
        <source>Originalbild</source>
        <translation>Originalbild</translation>
    </message>
    <message>
        <source>Berechnung abbrechen?</source>
        <translation>Berechnung abbrechen?</translation>
    </message>
    <message>
        <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
        <translation>Soll die Berechnung der Galerie wirklich abgebrochen werden?</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Die Galerie &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>Die Galerie &quot;%1&quot; konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation>Kamera</translation>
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
        <translation>Kollodium</translation>
    </message>
    <message>
        <source>Silberkorn</source>
        <translation>Silberkorn</translation>
    </message>
    <message>
        <source>Sommer 1970</source>
        <translation>Sommer 1970</translation>
    </message>
    <message>
        <source>Verblasst</source>
        <translation>Verblasst</translation>
    </message>
    <message>
        <source>Tiefer Himmel</source>
        <translation>Tiefer Himmel</translation>
    </message>
    <message>
        <source>Schnappschuss</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Druckraster</source>
        <translation>Druckraster</translation>
    </message>
    <message>
        <source>Lichtleck</source>
        <translation>Lichtleck</translation>
    </message>
    <message>
        <source>Satt</source>
        <translation>Satt</translation>
    </message>
    <message>
        <source>Lochblende</source>
        <translation>Lochblende</translation>
    </message>
    <message>
        <source>Pastell</source>
        <translation>Pastell</translation>
    </message>
    <message>
        <source>Klar</source>
        <translation>Klar</translation>
    </message>
    <message>
        <source>Überbelichtet</source>
        <translation>Überbelichtet</translation>
    </message>
    <message>
        <source>Cross Blau</source>
        <translation>Cross Blau</translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>wetplate</source>
        <translation>Nassplatte</translation>
    </message>
    <message>
        <source>rollfilm</source>
        <translation>Rollfilm</translation>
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
        <translation>Pocket Kamera</translation>
    </message>
    <message>
        <source>newspaper</source>
        <translation>Alte Zeitung</translation>
    </message>
    <message>
        <source>holga</source>
        <translation>Plastiklinse</translation>
    </message>
    <message>
        <source>lomo</source>
        <translation>Lomografie</translation>
    </message>
    <message>
        <source>obscura</source>
        <translation>Kamera Obscura</translation>
    </message>
    <message>
        <source>freestyle</source>
        <translation>Freestyle</translation>
    </message>
    <message>
        <source>faultexposure</source>
        <translation>Fehlbelichtung</translation>
    </message>
    <message>
        <source>crosscolor</source>
        <translation>Cross Color</translation>
    </message>
    <message>
        <source>schwarzweiss, alt</source>
        <translation>Schwarzweiß, alt</translation>
    </message>
    <message>
        <source>schwarzweiss, film</source>
        <translation>Schwarzweiß, Film</translation>
    </message>
    <message>
        <source>warm, film</source>
        <translation>warm, Film</translation>
    </message>
    <message>
        <source>blass</source>
        <translation>blass</translation>
    </message>
    <message>
        <source>himmel, farbe</source>
        <translation>Himmel, Farbe</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>schwarzweiss, druck</source>
        <translation>Schwarzweiß, Druck</translation>
    </message>
    <message>
        <source>farbe, vignette</source>
        <translation>Farbe, Vignette</translation>
    </message>
    <message>
        <source>farbe, kontrast</source>
        <translation>Farbe, Kontrast</translation>
    </message>
    <message>
        <source>vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>farbe, weich</source>
        <translation>Farbe, weich</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>farbe, kalt</source>
        <translation>Farbe, kalt</translation>
    </message>
</context>
<context>
    <name>HDRTMStyleWindow</name>
    <message>
        <source>Select a TMStyle Preset</source>
        <translation>HDR-Stil auswählen</translation>
    </message>
    <message>
        <source>Welchen HDR-Stil bevorzugen Sie?</source>
        <translation>Welchen HDR-Stil bevorzugen Sie?</translation>
    </message>
    <message>
        <source>TMStyle 1 Name</source>
        <translation>Natürlich</translation>
    </message>
    <message>
        <source>TMStyle 2 Name</source>
        <translation>Kräftig</translation>
    </message>
    <message>
        <source>TMStyle 3 Name</source>
        <translation>Malerisch</translation>
    </message>
    <message>
        <source>TMStyle 4 Name</source>
        <translation>Dramatisch</translation>
    </message>
    <message>
        <source>TMStyle 5 Name</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>Tooltip TMStyleButtonPreset auswählen</source>
        <translation>Diesen Stil wählen</translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>hinzufügen</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessListWidget</name>
    <message>
        <source>m_pFilterAllAct</source>
        <translation>alle Kategorien anzeigen</translation>
    </message>
    <message>
        <source>m_pFilterEnhanceAct</source>
        <translation>Verbessern</translation>
    </message>
    <message>
        <source>m_pFilterGeometryAct</source>
        <translation>Geometrie</translation>
    </message>
    <message>
        <source>m_pFilterExposureAct</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>m_pFilterColorizeAct</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>m_pFilterSmoothAct</source>
        <translation>Glätten</translation>
    </message>
    <message>
        <source>m_pFilterArtisticAct</source>
        <translation>Künstlerisch</translation>
    </message>
    <message>
        <source>m_pFilterMaskAct</source>
        <translation>Maske</translation>
    </message>
    <message>
        <source>m_pFilterPanoramaAct</source>
        <translation>nur für Panoramen geeignete</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation>alle Kategorien ausblenden</translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation>aktivieren</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>deaktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>alle aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>alle bis hier aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>nur diesen aktivieren</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>alle deaktivieren</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>zurücksetzen</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation>zum Listenanfang</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation>zum Listenende</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation>entfernen</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation>alle entfernen</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>tooltip LI StructureLight Position</source>
        <translation>Struktur (Licht): Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>hcoh</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Leuchten</source>
        <translation>Gerichtete Weichzeichnung: stellt „Leuchten“ ein, von matt bis leuchtend.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale cya</source>
        <translation>Graustufenumwandlung: stellt „Cyananteil“ ein.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Winkel</source>
        <translation>Drehung: stellt „Winkel“ ein, von links bis rechts.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Schärfe</source>
        <translation>Vignettierung: stellt „Schärfe“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Qualität</source>
        <translation>Schärfen Luminanz (HD): stellt „Qualität“ ein, von 1 bis 10.</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Farbfilter</translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation>manueller Schwarz/Weißpunkt</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Farbe</source>
        <translation>Tilt-Shift: stellt „Farbe“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>Farbdynamik</source>
        <translation>Farbdynamik</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>hell</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Weißpunkt</source>
        <translation>Maske - MinMax: stellt „Weißpunkt“ ein.</translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation>Lichtschein</translation>
    </message>
    <message>
        <source>Maske glätten</source>
        <translation>Maske glätten</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Vignette</source>
        <translation>Struktur (Vignette): stellt „Vignette“ ein, von hell bis dunkel.</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Schärfe</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>tooltip CO Farbtemperatur Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>heller</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Zentrum</source>
        <translation>Fotostil: Lomo: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Unschärfe</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Radius</source>
        <translation>Lokaler Kontrast: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation>Dynamik</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Vertikal</source>
        <translation>Perspektive korrigieren: stellt „Vertikal“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Sättigung</source>
        <translation>Struktur (Doppelbelichtung): stellt „Sättigung“ ein.</translation>
    </message>
    <message>
        <source>grob</source>
        <translation>grob</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>hoch</translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation>Fotostil: Lomo</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Winkel</source>
        <translation>Horizont ausrichten: stellt „Bogenminuten“ ein, von links bis rechts.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Streckung</source>
        <translation>Streckung</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>dunkler</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Farbton</source>
        <translation>Sepiatönung: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation>Gerichtete Weichzeichnung</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation>Struktur (Licht)</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Schärfegrenze</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Unschärfe</source>
        <translation>Struktur (Stein): stellt „Unschärfe“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Radius</source>
        <translation>Tilt-Shift: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>50% grau</source>
        <translation>50% grau</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rechteck</translation>
    </message>
    <message>
        <source>Farbpalette</source>
        <translation>Farbpalette</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Seitenverhältnis</translation>
    </message>
    <message>
        <source>Maske - Mitteltöne</source>
        <translation>Maske - Mitteltöne</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>stark</translation>
    </message>
    <message>
        <source>Maske - Hauttöne schützen</source>
        <translation>Maske - Hauttöne schützen</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Blau</source>
        <translation>Farbtöne anpassen: stellt „Blau“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Orange</source>
        <translation>Farbpalette: stellt „Orange“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Violett</source>
        <translation>Farbtöne anpassen: stellt „Violett“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Details</source>
        <translation>Polfilter: stellt „Details“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Zoom</source>
        <translation>Airbag: stellt „Zoom“ ein, von 1:1 bis 2-fach.</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>Der Bildbereich, auf den dieser Schritt wirkt.</translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation>Graustufenumwandlung</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Magenta</source>
        <translation>Farbpalette: stellt „Magenta“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>an</source>
        <translation>an</translation>
    </message>
    <message>
        <source>bleichen</source>
        <translation>bleichen</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation>Weicher Kontrast</translation>
    </message>
    <message>
        <source>tooltip SM Warp Länge</source>
        <translation>Verbiegen: stellt „Länge“ ein, von kurz bis lang.</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Intensität</source>
        <translation>Fotostil: Lomo: stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Körnung</source>
        <translation>Fotostil: Lomo: stellt „Körnung“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Rot</source>
        <translation>Farbpalette: stellt „Rot“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>rund</source>
        <translation>rund</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Helligkeit</source>
        <translation>Helligkeit, Kontrast, Gamma: stellt „Helligkeit“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Glättung</source>
        <translation>Körnung hinzufügen: stellt „Glättung“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Position</source>
        <translation>Vignettierung: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>Weißpunkt</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail NonDetails</source>
        <translation>Maske - Flächen: stellt „Flächen“ ein.</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation>Weiche Details</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Länge</source>
        <translation>Vertikale Weichzeichnung: Linie „Länge“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Folie</source>
        <translation>Folie</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Länge</source>
        <translation>Schraffur: stellt „Länge“ ein, von kurz bis lang.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Farbton</source>
        <translation>Belichtungsfehler: stellt „Farbton“ ein.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Farbabstand</source>
        <translation>Psychedelisch: stellt „Farbabstand“ ein.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Leuchten</source>
        <translation>Vertikale Weichzeichnung: stellt „Leuchten“ ein, von matt bis leuchtend.</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation>Prägung</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Winkel</source>
        <translation>Bokeh: stellt „Winkel“ ein, von links bis rechts.</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>schmal</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Schärfe</source>
        <translation>Kantenerhaltende Weichzeichnung: stellt „Schärfe“ ein, von scharf bis weich.</translation>
    </message>
    <message>
        <source>Maske - Verlauf</source>
        <translation>Maske - Verlauf</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Typ</source>
        <translation>Struktur (Staub): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>tooltip SM Focus Weichzeichnung</source>
        <translation>Fokus: stellt „Weichzeichnung“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale pur</source>
        <translation>Graustufenumwandlung: stellt „Violettanteil“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Magenta</source>
        <translation>Weißkorrektur: stellt „Magenta“ ein.</translation>
    </message>
    <message>
        <source>idx7</source>
        <translation>idx7</translation>
    </message>
    <message>
        <source>Luminanz</source>
        <translation>Luminanz</translation>
    </message>
    <message>
        <source>Struktur (Doppelbelichtung)</source>
        <translation>Struktur (Doppelbelichtung)</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>tooltip GE AddFrame Zentrum</source>
        <translation>Motiv verkleinern: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation>Schatten abschneiden</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Intensität</source>
        <translation>Rasterdruck: stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation>Entrauschen Farbwolken</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Stärke</source>
        <translation>Farbleuchtkraft: stellt „Stärke“ ein.</translation>
    </message>
    <message>
        <source>stop:0 #ffffff, stop:1 #7f7f7f</source>
        <translation>stop:0 #ffffff, stop:1 #7f7f7f</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Grün</source>
        <translation>Farbpalette: stellt „Grün“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation>Brechung</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation>Polfilter</translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation>Fokus</translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation>Farbkanal Weichzeichnung</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Zufall</source>
        <translation>Auflösen: stellt „Zufall“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Zentrum</source>
        <translation>Fotostil: Holga: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Radius</source>
        <translation>Himmel entrauschen: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip SM Warp Zentrum</source>
        <translation>Verbiegen: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Rasterdruck</translation>
    </message>
    <message>
        <source>tooltip LI manualbw Schwarzpunkt</source>
        <translation>manueller Schwarz/Weißpunkt: stellt „Schwarzpunkt“ ein, von schwarz bis 50% grau.</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Raute</translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation>Abstufungen</translation>
    </message>
    <message>
        <source>Maske - Schatten</source>
        <translation>Maske - Schatten</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>klein</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip SM Warp Leuchten</source>
        <translation>Verbiegen: stellt „Leuchten“ ein, von matt bis leuchtend.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>weiß</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Intensität</source>
        <translation>Spiegelung: stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO Farbtemperatur Temperatur</source>
        <translation>Farbtemperatur: stellt „Temperatur“ ein, von kalt bis warm.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation>Weichzeichnung</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Ränder</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignettierung</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Radius</source>
        <translation>Auflösen: stellt „Radius“ ein.</translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation>Bildleuchten</translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation>Gelb-Blau</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale yel</source>
        <translation>Graustufenumwandlung: stellt „Gelbanteil“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Kompression</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Luminanz</source>
        <translation>Maske - Luminanz: stellt „Luminanz“ ein.</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Himmelblau</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation>Farbleuchtkraft</translation>
    </message>
    <message>
        <source>tooltip GE Airbag position</source>
        <translation>Airbag: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Stärke</source>
        <translation>Entrauschen Farbwolken: stellt „Stärke“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Legt fest, wie das Ergebnis dieses Schritts mit dem Bild verrechnet wird.</translation>
    </message>
    <message>
        <source>Spiegelung links-rechts</source>
        <translation>Spiegelung links-rechts</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Zentrum</source>
        <translation>Perspektive korrigieren: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zentrum</source>
        <translation>Horizont ausrichten: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Mitteltöne</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Lichter</source>
        <translation>Struktur (Tonung): stellt „Lichter“ ein, von hell bis bleichen.</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation>Farbabstand</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Farbverlauf</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Dithering (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>Lila</source>
        <translation>Lila</translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation>Fotostil: Holga</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Stärke</source>
        <translation>Randlicht-Verteilung: stellt „Stärke“ ein, von hell bis dunkel.</translation>
    </message>
    <message>
        <source>Maske invertieren</source>
        <translation>Maske invertieren</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Körnung</source>
        <translation>Fotostil: Holga: stellt „Körnung“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Königsblau</source>
        <translation>Farbpalette: stellt „Königsblau“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Intensität</source>
        <translation>Struktur (Tonung): stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation>Kantenerhaltende Weichzeichnung</translation>
    </message>
    <message>
        <source>viele</source>
        <translation>viele</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Körnung</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Königsblau</translation>
    </message>
    <message>
        <source>Detailgröße</source>
        <translation>Detailgröße</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Helligkeit</source>
        <translation>Fotostil: Lomo: stellt „Helligkeit“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Helligkeit</source>
        <translation>Helligkeitsverlauf: stellt „Helligkeit“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Winkel</source>
        <translation>Struktur (Stein): stellt „Winkel“ ein, von normal bis rechts.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Farbton</source>
        <translation>Farbfilter: stellt „Farbton“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Zufall</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Helligkeit</source>
        <translation>Fotostil: Holga: stellt „Helligkeit“ ein.</translation>
    </message>
    <message>
        <source>Nebel reduzieren</source>
        <translation>Nebel reduzieren</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Ränder</source>
        <translation>Zentrum belichten: stellt „Ränder“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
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
        <translation>Struktur (Vignette): stellt „Rundung“ ein, von normal bis hoch.</translation>
    </message>
    <message>
        <source>Maske - Details</source>
        <translation>Maske - Details</translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation>Violettanteil</translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation>Struktur (Staub)</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspekt</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Detail</source>
        <translation>Weiche Details: stellt „Details“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>dunkel</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain ISO</source>
        <translation>Analoges Korn: stellt „ISO“ ein.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Zoom</source>
        <translation>Perspektive korrigieren: stellt „Zoom“ ein, von 1:1 bis 2-fach.</translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation>Automatischer Schwarz/Weißpunkt</translation>
    </message>
    <message>
        <source>tooltip CO CA Schärfe</source>
        <translation>Chromatische Aberrationen korrigieren: stellt „Schärfe“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation>Belichtungsfehler</translation>
    </message>
    <message>
        <source>rechts drehen</source>
        <translation>rechts drehen</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>gering</translation>
    </message>
    <message>
        <source>Maske - organisches Grün</source>
        <translation>Maske - organisches Grün</translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation>Lichtquelle</translation>
    </message>
    <message>
        <source>Maske - Lichter</source>
        <translation>Maske - Lichter</translation>
    </message>
    <message>
        <source>tooltip LI LS anpassen Schatten anpassen</source>
        <translation>Licht/Schatten anpassen: stellt „Schatten anpassen“ ein, von dunkler bis heller.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Strahlen</source>
        <translation>Lichtschein: stellt „Strahlen“ ein, von wenige bis 50.</translation>
    </message>
    <message>
        <source>tooltip GE VerMirror Richtung</source>
        <translation>Spiegelung oben-unten: stellt „Richtung“ ein, von oben bis unten.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Entfärbung</source>
        <translation>Farbfilter: stellt „Entfärbung“ ein, von farbig bis farblos.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Rot</source>
        <translation>Chromatische Verschiebung: stellt „Rot“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI LightShadow Lichter anpassen</source>
        <translation>Licht/Schatten anpassen: stellt „Lichter anpassen“ ein, von dunkler bis heller.</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Glättung</source>
        <translation>Weiche Details: stellt „Glättung“ ein, von hart bis weich.</translation>
    </message>
    <message>
        <source>tooltip CO Farbtonhinzumischen Farbton</source>
        <translation>Farbton hinzumischen: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>Maske anzeigen</source>
        <translation>Maske anzeigen</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <source>tooltip CO CA Radius</source>
        <translation>Chromatische Aberrationen korrigieren: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Zoom</source>
        <translation>Drehung: stellt „Zoom“ ein, von 1:1 bis 2-fach.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation>Abdunkeln</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Lila</source>
        <translation>Farbpalette: stellt „Lila“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Aura</source>
        <translation>Belichtungsfehler: stellt „Aura“ ein.</translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation>Schatten anpassen</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Größe</source>
        <translation>Analoges Korn: stellt „Größe“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation>Cyan-Rot</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Gelb-Blau</source>
        <translation>Farbbalance: stellt „Gelb-Blau“ ein, von Gelb bis Blau.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Toleranz</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Kontrast</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Schärfe</source>
        <translation>Rasterdruck: stellt „Schärfe“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI LS anpassen Schatten abschneiden</source>
        <translation>Licht/Schatten anpassen: stellt „Schatten abschneiden“ ein, von schwarz bis 50% grau.</translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation>Licht/Schatten anpassen</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Detailtiefe</source>
        <translation>Pastellfarben: stellt „Detailtiefe“ ein, von flach bis tief.</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Farbbalance</translation>
    </message>
    <message>
        <source>stop:0 #bfbfbf, stop:1 #bf5f5f</source>
        <translation>stop:0 #bfbfbf, stop:1 #bf5f5f</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Cyan-Rot</source>
        <translation>Farbbalance: stellt „Cyan-Rot“ ein, von Cyan bis Rot.</translation>
    </message>
    <message>
        <source>tooltip GE VerMirror Position</source>
        <translation>Spiegelung oben-unten: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Farbton</source>
        <translation>Struktur (Papier): wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Linsenkorrektur</translation>
    </message>
    <message>
        <source>tooltip CO GaussSmooth Radius</source>
        <translation>Gaußsche Weichzeichnung: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>idx1</source>
        <translation>idx1</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Radius</source>
        <translation>Aura: stellt „Radius“ ein, von scharf bis weich.</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Tontrennung</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Helligkeit</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Größe</source>
        <translation>Belichtungsfehler: stellt „Größe“ ein.</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>farbig</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Radius</source>
        <translation>Stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Stärke</source>
        <translation>Körnung hinzufügen: stellt „Körnung“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Magenta-Grün</source>
        <translation>Farbbalance: stellt „Magenta-Grün“ ein, von Magenta bis Grün.</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>schwach</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Details</source>
        <translation>Folie: stellt „Details“ ein, von fein bis grob.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Sättigung</source>
        <translation>Maske - Sättigung: stellt „Sättigung“ ein.</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Kontrast</source>
        <translation>Helligkeit, Kontrast, Gamma: stellt „Kontrast“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Radius</source>
        <translation>Maske - Vignette: stellt „Radius“ ein, von klein bis groß.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Sättigung</source>
        <translation>Struktur (Tonung): stellt „Sättigung“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Weichheit</source>
        <translation>Helligkeitsverlauf: stellt „Weichheit“ ein, von hart bis weich.</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation>farblos</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Spiegelung</translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation>Entrauschen (Farbe)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Schärfe</source>
        <translation>Weiches Relief: stellt „Schärfe“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Maskierung</source>
        <translation>Stellt „Unten“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Luminanz</source>
        <translation>Maske - Gradation: Kurve „Luminanz“: klicken und ziehen, um sie zu formen.</translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation>Farbton hinzumischen</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Position</source>
        <translation>Farbverlauf: Linie „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI Aging Variation</source>
        <translation>Alterung: stellt „Variation“ ein.</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>weich</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Horizontal</source>
        <translation>Streckung: stellt „Horizontal“ ein, von schmal bis breit.</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation>Struktur (Papier)</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>tooltip CO ColorVibrance Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Schärfe</source>
        <translation>Himmel entrauschen: stellt „Schärfe“ ein, von scharf bis weich.</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>oben</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Gelb</source>
        <translation>Weißkorrektur: stellt „Gelb“ ein.</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Intensity</source>
        <translation>Neonleuchten: stellt „Stärke“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Form</source>
        <translation>Lichtschein: stellt „Form“ ein, von Raute bis Rechteck.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Farbton</source>
        <translation>Struktur (Licht): stellt „Farbton“ ein.</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Richtung</source>
        <translation>Schraffur: stellt „Richtung“ ein, von links bis rechts.</translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation>Randfarbe</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualität</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Gelb</source>
        <translation>Farbtöne anpassen: stellt „Gelb“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation>Gelbanteil</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Farbton</source>
        <translation>Neonleuchten: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Verzerrung</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Schatten</source>
        <translation>Maske - Schatten: stellt „Schatten“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Weiß</source>
        <translation>Weißkorrektur: stellt „Weiß“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>kalt</translation>
    </message>
    <message>
        <source>Maske - MinMax</source>
        <translation>Maske - MinMax</translation>
    </message>
    <message>
        <source>tooltip EH Erode Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Seitenverhältnis</source>
        <translation>Vignettierung: stellt „Seitenverhältnis“ ein, von Kreis bis Motiv.</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Schärfe</source>
        <translation>Stellt „Schärfe“ ein, von scharf bis weich.</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Größe</source>
        <translation>Rasterdruck: stellt „Größe“ ein, von klein bis groß.</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>hart</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Spiegelung</source>
        <translation>Struktur (Projektion): stellt „Spiegelung“ ein, von aus bis an.</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Mitte</source>
        <translation>Zentrum belichten: stellt „Mitte“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Intensity</source>
        <translation>Farbfilter: stellt „Intensität“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Verbiegen</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Radius</source>
        <translation>Farbkanal Weichzeichnung: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Position</source>
        <translation>Struktur (Doppelbelichtung): Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Lichtquelle</source>
        <translation>Lichtschein: Punkt „Lichtquelle“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Leuchten</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale grn</source>
        <translation>Graustufenumwandlung: stellt „Grünanteil“ ein.</translation>
    </message>
    <message>
        <source>Hauttöne</source>
        <translation>Hauttöne</translation>
    </message>
    <message>
        <source>tooltip CO ColorVibrance Dynamik</source>
        <translation>Farbdynamik: stellt „Dynamik“ ein.</translation>
    </message>
    <message>
        <source>Maske entfernen</source>
        <translation>Maske entfernen</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Glättung</source>
        <translation>Weicher Kontrast: stellt „Glättung“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Schärfen</translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation>Struktur (Projektion)</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Abdunkeln</source>
        <translation>Aura: stellt „Abdunkeln“ ein, von hell bis dunkel.</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Intensität</source>
        <translation>Farbverlauf: stellt „Intensität“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Feinheit</source>
        <translation>Struktur (Stein): stellt „Feinheit“ ein, von grob bis fein.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Schwarz</source>
        <translation>Weißkorrektur: stellt „Schwarz“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Zufall</source>
        <translation>Analoges Korn: stellt „Zufall“ ein.</translation>
    </message>
    <message>
        <source>Luminanz addieren</source>
        <translation>Luminanz addieren</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Breite</source>
        <translation>Farbverlauf: stellt „Breite“ ein, von schmal bis breit.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Intensität</source>
        <translation>Belichtungsfehler: stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Grün</source>
        <translation>Chromatische Verschiebung: stellt „Grün“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>alt</source>
        <translation>alt</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Beugung</source>
        <translation>Chromatische Verschiebung: stellt „Beugung“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Farbtonung</source>
        <translation>Weiches Relief: stellt „Farbtonung“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Mitteltöne</source>
        <translation>Maske - Mitteltöne: stellt „Mitteltöne“ ein.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Radius</source>
        <translation>Entrauschen (Banding): stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Position</source>
        <translation>Struktur (Vignette): Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation>Rot-Blau</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>groß</translation>
    </message>
    <message>
        <source>tooltip SM Focus Zentrum</source>
        <translation>Fokus: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Zufall</source>
        <translation>Struktur (Staub): stellt „Zufall“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Typ</source>
        <translation>Struktur (Doppelbelichtung): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Gamma Korrektur</source>
        <translation>Helligkeit, Kontrast, Gamma: stellt „Gammakorrektur“ ein.</translation>
    </message>
    <message>
        <source>Maske - NonDetails</source>
        <translation>Maske - Flächen</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation>Präzision</translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation>Negativ</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Stärke</source>
        <translation>Lokaler Kontrast: stellt „Stärke“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Cyan</source>
        <translation>Weißkorrektur: stellt „Cyan“ ein.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Radius</source>
        <translation>Entrauschen Farbwolken: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Farbton</source>
        <translation>Analoges Korn: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>tooltip SM Focus Radius</source>
        <translation>Fokus: stellt „Radius“ ein, von klein bis groß.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip AR StructureFilmframe Intensität</source>
        <translation>Struktur (Filmrahmen): stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI HSL Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Maske - Gradation</source>
        <translation>Maske - Gradation</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Schwarzpunkt</source>
        <translation>Maske - MinMax: stellt „Schwarzpunkt“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Typ</source>
        <translation>Struktur (Projektion): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Grünanteil</source>
        <translation>Farbkanal Weichzeichnung: stellt „Grünanteil“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip GE HorMirror Position</source>
        <translation>Spiegelung links-rechts: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Gradationskurve</translation>
    </message>
    <message>
        <source>tooltip LI Aging Alter</source>
        <translation>Alterung: stellt „Alter“ ein, von original bis alt.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Blau</source>
        <translation>Farbkanal Gradation: Kurve „Blau“: klicken und ziehen, um sie zu formen.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Intensität</source>
        <translation>Entrauschen (Banding): stellt „Intensität“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Intensität</source>
        <translation>Fotostil: Holga: stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Lichter</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Rot-Grün</source>
        <translation>Farbkanäle mischen: stellt „Rot-Grün“ ein, von Rot bis Grün.</translation>
    </message>
    <message>
        <source>tooltip GE AddFrame Zoom</source>
        <translation>Motiv verkleinern: stellt „Zoom“ ein, von halbiert bis 1:1.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Sättigung</source>
        <translation>Belichtungsfehler: stellt „Sättigung“ ein.</translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation>Rot-Grün</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale red</source>
        <translation>Graustufenumwandlung: stellt „Rotanteil“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Belichtung</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Breite</source>
        <translation>Tilt-Shift: stellt „Breite“ ein, von schmal bis breit.</translation>
    </message>
    <message>
        <source>tooltip AR Border Rundung</source>
        <translation>Rahmen: stellt „Rundung“ ein, von eckig bis rund.</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Kreis</translation>
    </message>
    <message>
        <source>NonDetails</source>
        <translation>Flächen</translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation>Maskierung</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Glättung</translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation>Rotanteil</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Hauttöne</source>
        <translation>Maske - Hauttöne: stellt „Hauttöne“ ein, von wenige bis viele.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Typ</source>
        <translation>Struktur (Licht): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>fein</source>
        <translation>fein</translation>
    </message>
    <message>
        <source>Maske - Farbton</source>
        <translation>Maske - Farbton</translation>
    </message>
    <message>
        <source>tooltip LI DynamicLuminance Kompression</source>
        <translation>Dynamische Helligkeit: stellt „Kompression“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip AR StructureFilmframe Typ</source>
        <translation>Struktur (Filmrahmen): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation>Farbkanal Gradation</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Dynamische Helligkeit</translation>
    </message>
    <message>
        <source>leuchtend</source>
        <translation>leuchtend</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Stärke</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Schwarzpunkt</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Kontrast</source>
        <translation>Struktur (Doppelbelichtung): stellt „Kontrast“ ein.</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Typ</source>
        <translation>Analoges Korn: stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Blauanteil</source>
        <translation>Farbkanal Weichzeichnung: stellt „Blauanteil“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Perspektive</source>
        <translation>Struktur (Projektion): stellt „Perspektive“ ein.</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Farbtemperatur</translation>
    </message>
    <message>
        <source>tooltip GE HorMirror Richtung</source>
        <translation>Spiegelung links-rechts: stellt „Richtung“ ein, von links bis rechts.</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Position</source>
        <translation>Zentrum belichten: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>solide</source>
        <translation>solide</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Radius</source>
        <translation>Weiches Relief: stellt „Radius“ ein, von klein bis groß.</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation>Grünanteil</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Leuchten</source>
        <translation>Bokeh: stellt „Leuchten“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation>Schärfen Luminanz (HD)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Position</source>
        <translation>Maske - Verlauf: Linie „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Maske - Vignette</source>
        <translation>Maske - Vignette</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Farbton</source>
        <translation>Weiches Relief: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Zoom</source>
        <translation>Streckung: stellt „Zoom“ ein, von 1:1 bis 2-fach.</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Grün</source>
        <translation>Farbtöne anpassen: stellt „Grün“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Position</source>
        <translation>Struktur (Staub): Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Winkel</source>
        <translation>Struktur (Tonung): stellt „Winkel“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Zufall</source>
        <translation>Fraktales Korn: stellt „Zufall“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Hauttöne</source>
        <translation>Maske - Hauttöne schützen: stellt „Hauttöne“ ein, von wenige bis viele.</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Lokaler Kontrast</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Himmelblau</source>
        <translation>Farbpalette: stellt „Himmelblau“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Richtung</source>
        <translation>Gerichtete Weichzeichnung: Linie „Richtung“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Stärke</source>
        <translation>Fraktales Korn: stellt „ISO“ ein.</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Temperatur</translation>
    </message>
    <message>
        <source>tooltip EH Erode Schärfe</source>
        <translation>Erosion: stellt „Schärfe“ ein, von weich bis scharf.</translation>
    </message>
    <message>
        <source>Alter</source>
        <translation>Alter</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Intensität</source>
        <translation>Aura: stellt „Intensität“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation>Kreis-Weichzeichnung</translation>
    </message>
    <message>
        <source>Maske - Hauttöne</source>
        <translation>Maske - Hauttöne</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Aufloesen</source>
        <translation>Auflösen</translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation>Motiv verkleinern</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Stärke</source>
        <translation>Weicher Kontrast: stellt „Stärke“ ein, von hell bis dunkel.</translation>
    </message>
    <message>
        <source>Motiv</source>
        <translation>Motiv</translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation>Struktur (Filmrahmen)</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung position</source>
        <translation>Chromatische Verschiebung: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Intensität</source>
        <translation>Struktur (Doppelbelichtung): stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Sättigung</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation>Entrauschen (Banding)</translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation>Entfärbung</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Horizontal</source>
        <translation>Perspektive korrigieren: stellt „Horizontal“ ein.</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Winkel</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Sättigung</source>
        <translation>Bokeh: stellt „Sättigung“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation>Helligkeitsverlauf</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>lang</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Prägung</source>
        <translation>Struktur (Papier): stellt „Prägung“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Zentrum</source>
        <translation>Streckung: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation>Cyananteil</translation>
    </message>
    <message>
        <source>Fraktales_Korn</source>
        <translation>Fraktales Korn</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>schwarz</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation>Lichter abschneiden</translation>
    </message>
    <message>
        <source>tooltip LI Aging Farbton</source>
        <translation>Alterung: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>Maske - Sättigung</source>
        <translation>Maske - Sättigung</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Radius</source>
        <translation>Kantenerhaltende Weichzeichnung: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>stop:0 #cfcfcf, stop:1 #2f2f2f</source>
        <translation>stop:0 #cfcfcf, stop:1 #2f2f2f</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Typ</source>
        <translation>Belichtungsfehler: stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Ausdehnung</source>
        <translation>Maske - Verlauf: stellt „Ausdehnung“ ein, von schmal bis breit.</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Leuchten</source>
        <translation>Horizontale Weichzeichnung: stellt „Leuchten“ ein, von matt bis leuchtend.</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>Tonne</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Cyan</source>
        <translation>Farbtöne anpassen: stellt „Cyan“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Position</source>
        <translation>Helligkeitsverlauf: Linie „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Glättung</source>
        <translation>Randlicht-Verteilung: stellt „Glättung“ ein, von hart bis weich.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Twist</source>
        <translation>Drehung: stellt „Verdrehung“ ein, von links bis rechts.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Vertikal</source>
        <translation>Streckung: stellt „Vertikal“ ein, von schmal bis breit.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Präzision</source>
        <translation>Bokeh: stellt „Präzision“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Typ</source>
        <translation>Bokeh: stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation>Zentrum</translation>
    </message>
    <message>
        <source>Maske - Luminanz</source>
        <translation>Maske - Luminanz</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Länge</source>
        <translation>Horizontale Weichzeichnung: Linie „Länge“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Verdrehung</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation>Farbtonung</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Maske - Himmelsfarben</source>
        <translation>Maske - Himmelsfarben</translation>
    </message>
    <message>
        <source>Organisches Grün</source>
        <translation>Organisches Grün</translation>
    </message>
    <message>
        <source>flach</source>
        <translation>flach</translation>
    </message>
    <message>
        <source>tooltip LI ReduceFog Stärke</source>
        <translation>Nebel reduzieren: stellt „Stärke“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI manualbw Weißpunkt</source>
        <translation>manueller Schwarz/Weißpunkt: stellt „Weißpunkt“ ein, von 50% grau bis weiß.</translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation>Blauanteil</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation>Grün-Blau</translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation>Chromatische Verschiebung</translation>
    </message>
    <message>
        <source>tooltip AR Posterize Abstufungen</source>
        <translation>Tontrennung: stellt „Abstufungen“ ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Stärke</source>
        <translation>Bildleuchten: stellt „Stärke“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Lichtquelle</source>
        <translation>Weiches Relief: Punkt „Lichtquelle“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Zentrum</source>
        <translation>Drehung: Punkt „Zentrum“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI Borderlight Glättung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation>Bogenminuten</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Grün-Blau</source>
        <translation>Farbkanäle mischen: stellt „Grün-Blau“ ein, von Grün bis Blau.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Dichte</source>
        <translation>Struktur (Staub): stellt „Dichte“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Prägung</source>
        <translation>Struktur (Stein): stellt „Prägung“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation>Struktur (Stein)</translation>
    </message>
    <message>
        <source>stop:0 #3f3f3f, stop:1 #bfbfbf</source>
        <translation>stop:0 #3f3f3f, stop:1 #bfbfbf</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Intensität</source>
        <translation>Schraffur: stellt „Intensität“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI LightShadow Lichter abschneiden</source>
        <translation>Licht/Schatten anpassen: stellt „Lichter abschneiden“ ein, von 50% grau bis weiß.</translation>
    </message>
    <message>
        <source>tooltip AR Border Breite</source>
        <translation>Rahmen: stellt „Breite“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Horizont</source>
        <translation>Maske - Himmelsfarben: Punkt „Horizont“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation>Farbtöne anpassen</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Intensität</source>
        <translation>Vignettierung: stellt „Intensität“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Detailgröße</source>
        <translation>Pastellfarben: stellt „Detailgröße“ ein, von fein bis grob.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Farbton</source>
        <translation>Maske - Farbton: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>original</source>
        <translation>original</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Dichte</source>
        <translation>Schraffur: stellt „Dichte“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Alterung</source>
        <translation>Alterung</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspektive</translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation>Himmelfarbe</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>rechts</translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation>Struktur (Vignette)</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Rot-Blau</source>
        <translation>Farbkanäle mischen: stellt „Rot-Blau“ ein, von Rot bis Blau.</translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation>Zentrum belichten</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Luminanz addieren</source>
        <translation>Bezieht die Helligkeit des Bildes in die Maske ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Himmelsfarben</source>
        <translation>Maske - Himmelsfarben: stellt „Himmelsfarben“ ein, von wenige bis viele.</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Typ</source>
        <translation>Struktur (Papier): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Stärke</source>
        <translation>Pastellfarben: stellt „Stärke“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tief</source>
        <translation>tief</translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation>Himmel entrauschen</translation>
    </message>
    <message>
        <source>tooltip GE Linsenkorrektur position</source>
        <translation>Linsenkorrektur: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation>Beugung</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Details</source>
        <translation>Maske - Details: stellt „Details“ ein.</translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation>Schraffur</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation>Horizont ausrichten</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Temperatur</source>
        <translation>Bildleuchten: stellt „Temperatur“ ein, von kalt bis warm.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Typ</source>
        <translation>Struktur (Tonung): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>wenige</source>
        <translation>wenige</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Stärke</source>
        <translation>Stellt „Stärke“ ein, von gering bis stark.</translation>
    </message>
    <message>
        <source>tooltip CO Whitebalance Farbe</source>
        <translation>Manueller Weißabgleich: wählt die Farbe „Farbe“.</translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation>Sepiatönung</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Rundung</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Schärfe</source>
        <translation>Entrauschen Luminanz (HD): stellt „Schärfe“ ein, von scharf bis weich.</translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>Ausdehnung</source>
        <translation>Ausdehnung</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Farbe</source>
        <translation>Polfilter: stellt „Farbe“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Sättigung</source>
        <translation>Struktur (Licht): stellt „Sättigung“ ein.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Winkel</source>
        <translation>Belichtungsfehler: stellt „Winkel“ ein.</translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation>Spreizung</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>Kissen</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Farbton</source>
        <translation>Struktur (Tonung): stellt „Farbton“ ein.</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>Pastellfarben</source>
        <translation>Pastellfarben</translation>
    </message>
    <message>
        <source>tooltip SM Warp Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>unten</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Intensität</source>
        <translation>Lichtschein: stellt „Intensität“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Aspekt</source>
        <translation>Zentrum belichten: stellt „Aspekt“ ein, von Kreis bis Motiv.</translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation>Weiches Relief</translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation>Feinheit</translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation>Weißkorrektur</translation>
    </message>
    <message>
        <source>tooltip CO GaussSaturationSmooth Radius</source>
        <translation>Gaußsche Weichzeichnung (Farbe): stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Analoges_Korn</source>
        <translation>Analoges Korn</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Winkel</source>
        <translation>Spiegelung: stellt „Winkel“ ein, von 1:1 bis flach.</translation>
    </message>
    <message>
        <source>tooltip GE Linsenkorrektur Stärke</source>
        <translation>Linsenkorrektur: stellt „Stärke“ ein, von Tonne bis Kissen.</translation>
    </message>
    <message>
        <source>Horizont</source>
        <translation>Horizont</translation>
    </message>
    <message>
        <source>Vignette</source>
        <translation>Vignette</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Transparenz</source>
        <translation>Folie: stellt „Transparenz“ ein, von solide bis Folie.</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Brechung</source>
        <translation>Spiegelung: stellt „Brechung“ ein.</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Radius</source>
        <translation>Bildleuchten: stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Richtung</translation>
    </message>
    <message>
        <source>Entrauschen (Median)</source>
        <translation>Entrauschen (Median)</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Intensität</source>
        <translation>Struktur (Staub): stellt „Intensität“ ein, von weiß bis schwarz.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Typ</source>
        <translation>Struktur (Stein): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>links drehen</source>
        <translation>links drehen</translation>
    </message>
    <message>
        <source>tooltip LI DynamicLuminance Intensität</source>
        <translation>Dynamische Helligkeit: stellt „Intensität“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Toleranz</source>
        <translation>Maske - Farbton: stellt „Toleranz“ ein, von scharf bis weich.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Radius</translation>
    </message>
    <message>
        <source>tooltip SM RadialBlur Winkel</source>
        <translation>Kreis-Weichzeichnung: stellt „Winkel“ ein, von links bis rechts.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Position</source>
        <translation>Struktur (Stein): Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>scharf</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation>Gaußsche Weichzeichnung</translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation>Dilatation</translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation>Intensives Leuchten</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Stärke</source>
        <translation>Lichtschein: stellt „Stärke“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>halbiert</source>
        <translation>halbiert</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Lichter</source>
        <translation>Maske - Lichter: stellt „Lichter“ ein.</translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation>Körnung hinzufügen</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Horizont</source>
        <translation>Spiegelung: Punkt „Horizont“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation>Helligkeit, Kontrast, Gamma</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Iterationen</translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation>Chromatische Aberrationen korrigieren</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation>Magenta-Grün</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Rot</source>
        <translation>Farbtöne anpassen: stellt „Rot“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Rot</source>
        <translation>Farbkanal Gradation: Kurve „Rot“: klicken und ziehen, um sie zu formen.</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Glättung</source>
        <translation>Auflösen: stellt „Glättung“ ein, von hart bis weich.</translation>
    </message>
    <message>
        <source>eckig</source>
        <translation>eckig</translation>
    </message>
    <message>
        <source>horizontale Weichzeichnung</source>
        <translation>Horizontale Weichzeichnung</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Farbton</source>
        <translation>Farbverlauf: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>stop:0 #7f7f7f, stop:1 #ffffff</source>
        <translation>stop:0 #7f7f7f, stop:1 #ffffff</translation>
    </message>
    <message>
        <source>vertikale Weichzeichnung</source>
        <translation>Vertikale Weichzeichnung</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>breit</translation>
    </message>
    <message>
        <source>kurz</source>
        <translation>kurz</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip LI GradationLagrange Gradationskurve</source>
        <translation>Gradationskurve: Kurve „Gradationskurve“: klicken und ziehen, um sie zu formen.</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Weichheit</translation>
    </message>
    <message>
        <source>tooltip CO Farbtonhinzumischen Stärke</source>
        <translation>Farbton hinzumischen: stellt „Stärke“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Typ</source>
        <translation>Struktur (Vignette): stellt „Typ“ ein.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Intensität</source>
        <translation>Entrauschen (Farbe): stellt „Intensität“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation>Lichter anpassen</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Größe</source>
        <translation>Lichtschein: stellt „Größe“ ein, von klein bis groß.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale blu</source>
        <translation>Graustufenumwandlung: stellt „Blauanteil“ ein.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Glättung</source>
        <translation>Weiches Relief: stellt „Glättung“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>niedrig</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Abdunkeln</source>
        <translation>Neonleuchten: stellt „Abdunkeln“ ein, von hell bis dunkel.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Blau</source>
        <translation>Chromatische Verschiebung: stellt „Blau“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>warm</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Maskierung</source>
        <translation>Randlicht-Verteilung: stellt „Links“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>aus</translation>
    </message>
    <message>
        <source>tooltip LI HSL Sättigung</source>
        <translation>Farbton, Sättigung, Belichtung: stellt „Sättigung“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Stärke</source>
        <translation>Airbag: stellt „Verzerrung“ ein, von keine bis hoch.</translation>
    </message>
    <message>
        <source>tooltip AR Border Randfarbe</source>
        <translation>Rahmen: wählt die Farbe „Randfarbe“.</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Glättung</source>
        <translation>Stellt „Rechts“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation>Strahlen</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zoom</source>
        <translation>Horizont ausrichten: stellt „Zoom“ ein, von 1:1 bis 2-fach.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Color</source>
        <translation>Himmel entrauschen: wählt die Farbe „Himmelfarbe“.</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Position</source>
        <translation>Maske - Vignette: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Gammakorrektur</translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation>Farbton, Sättigung, Belichtung</translation>
    </message>
    <message>
        <source>2-fach</source>
        <translation>2-fach</translation>
    </message>
    <message>
        <source>tooltip EH DitherFS Intensität</source>
        <translation>Dithering (Floyd-Steinberg): stellt „Intensität“ ein, von gering bis stark.</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung (Farbe)</source>
        <translation>Gaußsche Weichzeichnung (Farbe)</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Himmelsfarben</source>
        <translation>Himmelsfarben</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Schatten</source>
        <translation>Struktur (Tonung): stellt „Schatten“ ein, von tief bis bleichen.</translation>
    </message>
    <message>
        <source>links</source>
        <translation>links</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Intensität</source>
        <translation>Struktur (Licht): stellt „Intensität“ ein.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Sättigung</source>
        <translation>Psychedelisch: stellt „Sättigung“ ein.</translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation>Manueller Weißabgleich</translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation>Struktur (Tonung)</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Unschärfe</source>
        <translation>Bokeh: stellt „Unschärfe“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>matt</source>
        <translation>matt</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Belichtung</source>
        <translation>Struktur (Projektion): stellt „Belichtung“ ein, von kurz bis lang.</translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation>Farbkanäle mischen</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Schärfe</source>
        <translation>Dilatation: stellt „Schärfe“ ein, von weich bis scharf.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Radius</source>
        <translation>Entrauschen (Farbe): stellt „Radius“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation>Entrauschen (Min-Max)</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Gelb</source>
        <translation>Farbpalette: stellt „Gelb“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Farbton</source>
        <translation>Psychedelisch: stellt „Farbton“ ein.</translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation>Neonleuchten</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Farbton</source>
        <translation>Lichtschein: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Schärfegrenze</source>
        <translation>Tilt-Shift: Linie „Schärfegrenze“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation>Perspektive korrigieren</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Iteration</source>
        <translation>Fraktales Korn: stellt „Iterationen“ ein.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Farbton</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Qualität</source>
        <translation>Entrauschen Luminanz (HD): stellt „Qualität“ ein, von 1 bis 10.</translation>
    </message>
    <message>
        <source>tooltip LI WeighedBW Spreizung</source>
        <translation>Gewichteter Schwarz/Weißpunkt: stellt „Spreizung“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Softness</source>
        <translation>Neonleuchten: stellt „Weichheit“ ein, von gering bis hoch.</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Rotanteil</source>
        <translation>Farbkanal Weichzeichnung: stellt „Rotanteil“ ein, von schwach bis stark.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertikal</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensität</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Leuchten</source>
        <translation>Stellt „Oben“ ein, von dunkel bis hell.</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Lichter</source>
        <translation>Polfilter: stellt „Lichter“ ein, von normal bis hell.</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychedelisch</translation>
    </message>
    <message>
        <source>tooltip AR ColorSolarize Stärke</source>
        <translation>Solarisation: stellt „Stärke“ ein.</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation>Gewichteter Schwarz/Weißpunkt</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske invertieren</source>
        <translation>Kehrt die Maske um.</translation>
    </message>
    <message>
        <source>tooltip LI HSL Belichtung</source>
        <translation>Farbton, Sättigung, Belichtung: stellt „Belichtung“ ein, von niedrig bis hoch.</translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation>Randlicht-Verteilung</translation>
    </message>
    <message>
        <source>tooltip LI HSL Farbton</source>
        <translation>Farbton, Sättigung, Belichtung: stellt „Farbton“ ein, von links drehen bis rechts drehen.</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Position</source>
        <translation>Folie: Punkt „Position“: im Bild an die gewünschte Stelle ziehen.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Maskierung</source>
        <translation>Legt mit einer Kurve fest, wie stark der Schritt bei jeder Helligkeit wirkt.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Organisches Grün</source>
        <translation>Maske - organisches Grün: stellt „Organisches Grün“ ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Feinheit</source>
        <translation>Struktur (Papier): stellt „Feinheit“ ein, von grob bis fein.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske glätten</source>
        <translation>Glättet die Kanten der Maske.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Farbton</source>
        <translation>Vignettierung: wählt die Farbe „Farbton“.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske anzeigen</source>
        <translation>Blendet die Maske zur Kontrolle im Bild ein.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Größe</source>
        <translation>Struktur (Staub): stellt „Größe“ ein.</translation>
    </message>
    <message>
        <source>Spiegelung oben-unten</source>
        <translation>Spiegelung oben-unten</translation>
    </message>
    <message>
        <source>Detailtiefe</source>
        <translation>Detailtiefe</translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation>Tilt-Shift</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation>Entrauschen Luminanz (HD)</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Grün</source>
        <translation>Farbkanal Gradation: Kurve „Grün“: klicken und ziehen, um sie zu formen.</translation>
    </message>
    <message>
        <source>tooltip SM RadialBlur Länge</source>
        <translation>Kreis-Weichzeichnung: stellt „Länge“ ein, von kurz bis lang.</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Diesen Undo-Punkt laden</translation>
    </message>
    <message>
        <source>tooltip Timeline-Notiz editieren</source>
        <translation>Notiz dieses Undo-Punktes bearbeiten</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Diesen Undo-Punkt löschen</translation>
    </message>
    <message>
        <source>Undo-Eintrag</source>
        <translation>Undo-Eintrag</translation>
    </message>
    <message>
        <source>Undo-Einträge</source>
        <translation>Undo-Einträge</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>verfügbar</translation>
    </message>
    <message>
        <source>Notiz eintragen</source>
        <translation>Notiz eintragen</translation>
    </message>
    <message>
        <source>Geben Sie eine Notiz ein:</source>
        <translation>Geben Sie eine Notiz ein:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation>Löschen eines Undo-Punktes</translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation>Soll dieser Undo-Punkt wirklich gelöscht werden?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Der Undo-Punkt konnte nicht gelöscht werden:</source>
        <translation>Der Undo-Punkt konnte nicht gelöscht werden:</translation>
    </message>
    <message>
        <source>Die Undo-Punkte konnten nicht umbenannt werden:</source>
        <translation>Die Undo-Punkte konnten nicht umbenannt werden:</translation>
    </message>
    <message>
        <source>Die Notiz konnte nicht gespeichert werden:</source>
        <translation>Die Notiz konnte nicht gespeichert werden:</translation>
    </message>
</context>
<context>
    <name>CCropBottomControls</name>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation>Skalieren und Speichern</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Ohne Speichern schließen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Ohne Zuschnitt schließen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Alle Bilder der Belichtungsreihe auf den Ausschnitt zuschneiden</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Alle Einstellungen des Zuschnitts zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Skalieren und Speichern</source>
        <translation>Eine kleinere Zielgröße wählen und speichern</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Ausschnitt übernehmen und speichern</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Übernehmen</translation>
    </message>
</context>
<context>
    <name>CCropSubtitleControls</name>
    <message>
        <source>Texteingabe</source>
        <translation>Texteingabe</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Dunkler Hintergrund hinter dem Text</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Große Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Mittlere Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Kleine Schrift</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Text unten</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Text oben</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Text, der in das gespeicherte Bild geschrieben wird</translation>
    </message>
</context>
<context>
    <name>CCropTopControls</name>
    <message>
        <source>(hoch)</source>
        <translation>(hoch)</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_A4</source>
        <translation>DIN A4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_B4</source>
        <translation>DIN B4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_C4</source>
        <translation>DIN C4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Din_D4</source>
        <translation>DIN D4</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Foto</source>
        <translation>Fotoabzug</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB</source>
        <translation>Benutzerdefiniert</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB_Fixed</source>
        <translation>Seitenverhältnis des Bildes</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Goldener_Schnitt</source>
        <translation>Goldener Schnitt</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Instamatic_Filme</source>
        <translation>Instamatic-Film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
        <translation>Kleinbild-Halbformat</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Minox_Filme</source>
        <translation>Minox-Film</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Gross</source>
        <translation>Mittelformat 6 x 9</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
        <translation>Mittelformat 6 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
        <translation>Mittelformat 4,5 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
        <translation>Mittelformat 6 x 7</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Monitor</source>
        <translation>Bildschirm</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Pocket_Film</source>
        <translation>Pocketfilm</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Portraet</source>
        <translation>Porträt</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte</source>
        <translation>Postkarte</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_Gross</source>
        <translation>Postkarte groß</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US</source>
        <translation>Postkarte USA</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
        <translation>Postkarte USA groß</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Seitenverhältnis des Ausschnitts</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value A</source>
        <translation>Seitenverhältnis: Breite</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value B</source>
        <translation>Seitenverhältnis: Höhe</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Crop</source>
        <translation>Ausschnitt symmetrisch zur Mitte</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Marking</source>
        <translation>Mitte markieren</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Hilfslinien in Dritteln</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral</source>
        <translation>Goldene Spirale</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
        <translation>Goldene Spirale links-rechts spiegeln</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
        <translation>Goldene Spirale oben-unten spiegeln</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Hilfslinien im Goldenen Schnitt</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>Keine Hilfslinien</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset Aspect Ratio</source>
        <translation>Auswahl auf das Seitenverhältnis zurücksetzen</translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>%1 x %2  Pixel  (%3 Megapixel)</source>
        <translation>%1 x %2  Pixel  (%3 Megapixel)</translation>
    </message>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Belichtungsreihe zuschneiden</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Bild zuschneiden und speichern</translation>
    </message>
    <message>
        <source>tooltip Crop Window Image Crop Size</source>
        <translation>Größe des Ausschnitts im Originalbild</translation>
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
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Crop Window Scale Parameter Headline</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Crop Window Scale User Parameter Headline</source>
        <translation>Eigene Größe</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1024</source>
        <translation>Bildschirm, Höhe 1024</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1080</source>
        <translation>Bildschirm, Höhe 1080</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1200</source>
        <translation>Bildschirm, Höhe 1200</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1440</source>
        <translation>Bildschirm, Höhe 1440</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_2160</source>
        <translation>Bildschirm, Höhe 2160</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_480</source>
        <translation>Bildschirm, Höhe 480</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_600</source>
        <translation>Bildschirm, Höhe 600</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_768</source>
        <translation>Bildschirm, Höhe 768</translation>
    </message>
    <message>
        <source>ScalePresetNone</source>
        <translation>Keine Skalierung</translation>
    </message>
    <message>
        <source>ScalePresetUser</source>
        <translation>Eigene Größe</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Facebook_1200</source>
        <translation>Facebook, Breite 1200</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_1600</source>
        <translation>Flickr, Breite 1600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_2048</source>
        <translation>Flickr, Breite 2048</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Instagram_1080</source>
        <translation>Instagram, Breite 1080</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn1_1536</source>
        <translation>LinkedIn, Breite 1536</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_646</source>
        <translation>LinkedIn, Breite 646</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_974</source>
        <translation>LinkedIn, Breite 974</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1024</source>
        <translation>Bildschirm, Breite 1024</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1280</source>
        <translation>Bildschirm, Breite 1280</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1600</source>
        <translation>Bildschirm, Breite 1600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_2560</source>
        <translation>Bildschirm, Breite 2560</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_3840</source>
        <translation>Bildschirm, Breite 3840</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_800</source>
        <translation>Bildschirm, Breite 800</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_1000</source>
        <translation>Pinterest, Breite 1000</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_600</source>
        <translation>Pinterest, Breite 600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_400</source>
        <translation>Twitter, Breite 400</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_600</source>
        <translation>Twitter, Breite 1500</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_1280</source>
        <translation>Xing, Breite 1280</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_984</source>
        <translation>Xing, Breite 984</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Youtube_800</source>
        <translation>YouTube, Breite 800</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_1</source>
        <translation>1 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_10</source>
        <translation>10 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_2</source>
        <translation>2 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_20</source>
        <translation>20 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_5</source>
        <translation>5 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_50</source>
        <translation>50 Megapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area_100</source>
        <translation>Hundertstel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_16</source>
        <translation>Sechzehntel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_2</source>
        <translation>Halbe Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_25</source>
        <translation>Fünfundzwanzigstel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_4</source>
        <translation>Viertel der Fläche</translation>
    </message>
    <message>
        <source>ScalePreset_Area_9</source>
        <translation>Neuntel der Fläche</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Facebook_820</source>
        <translation>Facebook, Breite 820</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Instagram_600</source>
        <translation>Instagram, Breite 600</translation>
    </message>
    <message>
        <source>ScalePresteWidth_LinkedIn_550</source>
        <translation>LinkedIn, Breite 550</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_1920</source>
        <translation>Bildschirm, Breite 1920</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_640</source>
        <translation>Bildschirm, Breite 640</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Twitter_1024</source>
        <translation>Twitter, Breite 1024</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Youtube_2560</source>
        <translation>YouTube, Breite 2560</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation>Skalieren und Speichern</translation>
    </message>
    <message>
        <source>Skalierung:</source>
        <translation>Skalierung:</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Abbrechen</source>
        <translation>Zurück zum Zuschnitt</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Height Value</source>
        <translation>Zielhöhe in Pixel</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Percent Value</source>
        <translation>Skalierung in Prozent der Ausschnittgröße</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Presets</source>
        <translation>Vorgaben für die Zielgröße</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Speichern</source>
        <translation>Mit der gewählten Größe speichern</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Width Value</source>
        <translation>Zielbreite in Pixel</translation>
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
        <translation>Originalbild</translation>
    </message>
    <message>
        <source>Compare Window Processed Image FAMILY_LUMORA</source>
        <translation>Bearbeitetes Bild</translation>
    </message>
</context>
<context>
    <name>CSuRe_PageControls</name>
    <message>
        <source>Compare Window Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Discard</source>
        <translation>Verwirft das Ergebnis.</translation>
    </message>
    <message>
        <source>Compare Window Accept</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>tooltip Compare Window Accept</source>
        <translation>Schließt das Vergleichsfenster.</translation>
    </message>
</context>
<context>
    <name>CSuRe_TopControls</name>
    <message>
        <source>Zoom Strength 0</source>
        <translation>2-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 1</source>
        <translation>3-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 2</source>
        <translation>4-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 3</source>
        <translation>5-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 4</source>
        <translation>6-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 5</source>
        <translation>7-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 6</source>
        <translation>8-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 7</source>
        <translation>9-fach</translation>
    </message>
    <message>
        <source>Zoom Strength 8</source>
        <translation>10-fach</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode1</source>
        <translation>Geteilte Ansicht: links Original, rechts bearbeitet.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode0</source>
        <translation>Geteilte Ansicht: links bearbeitet, rechts Original.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode3</source>
        <translation>Nebeneinander: links Original, rechts bearbeitet.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode2</source>
        <translation>Nebeneinander: links bearbeitet, rechts Original.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Radar</source>
        <translation>Zeigt die Übersicht des ganzen Bildes mit dem sichtbaren Ausschnitt.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom</source>
        <translation>Lupe unter dem Mauszeiger ein- oder ausschalten.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Strength</source>
        <translation>Vergrößerung der Lupe.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode0</source>
        <translation>Lupe auf dem Mauszeiger.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode1</source>
        <translation>Lupe neben dem Mauszeiger.</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Panorama-Betrachter</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Stellt die Anfangsansicht wieder her: langsame Drehung und Zoom auf 1.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Kehrt die vertikale Mausrichtung um.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Kehrt die horizontale Mausrichtung um.</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatik</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Automatischer Rundflug durch das Panorama.</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Verlassen</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Schließt den Panorama-Betrachter.</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Voreinstellungen kombinieren</translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Voreinstellung A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Voreinstellung B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>Die erste Voreinstellung der Kombination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>Die zweite Voreinstellung der Kombination</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>Das Ergebnis der Kombination</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Addieren</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Kombinieren</translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation>Kombinieren ausführen</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation>Kombinieren abbrechen</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>&lt;b&gt;Voreinstellungen kombinieren&lt;/b&gt;&lt;br/&gt;Die neue Voreinstellung enthält alle Effekte der Voreinstellung A, gefolgt von allen Effekten der Voreinstellung B. Mit &quot;Kombinieren&quot; wird sie unter einem Namen Ihrer Wahl als Benutzer-Voreinstellung gespeichert.</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Vergeben sie einen Namen:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Die Voreinstellung konnte nicht gespeichert werden.</source>
        <translation>Die Voreinstellung konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>PPFilmTypePanel</name>
    <message>
        <source>Kein Filmtyp</source>
        <translation>Kein Filmtyp</translation>
    </message>
    <message>
        <source>Farbnegativ 100 - natürlich</source>
        <translation>Farbnegativ 100 - natürlich</translation>
    </message>
    <message>
        <source>Farbnegativ 200 - warm</source>
        <translation>Farbnegativ 200 - warm</translation>
    </message>
    <message>
        <source>Farbnegativ 400 - Porträt</source>
        <translation>Farbnegativ 400 - Porträt</translation>
    </message>
    <message>
        <source>Farbnegativ 800 - Reportage</source>
        <translation>Farbnegativ 800 - Reportage</translation>
    </message>
    <message>
        <source>Farbnegativ 1600 - Nacht</source>
        <translation>Farbnegativ 1600 - Nacht</translation>
    </message>
    <message>
        <source>Diafilm 50 - brillant</source>
        <translation>Diafilm 50 - brillant</translation>
    </message>
    <message>
        <source>Diafilm 100 - neutral</source>
        <translation>Diafilm 100 - neutral</translation>
    </message>
    <message>
        <source>Diafilm 100 - kühl</source>
        <translation>Diafilm 100 - kühl</translation>
    </message>
    <message>
        <source>Diafilm cross-entwickelt</source>
        <translation>Diafilm cross-entwickelt</translation>
    </message>
    <message>
        <source>Schwarzweiß 100 - fein</source>
        <translation>Schwarzweiß 100 - fein</translation>
    </message>
    <message>
        <source>Schwarzweiß 400 - klassisch</source>
        <translation>Schwarzweiß 400 - klassisch</translation>
    </message>
    <message>
        <source>Schwarzweiß 3200 - körnig</source>
        <translation>Schwarzweiß 3200 - körnig</translation>
    </message>
    <message>
        <source>Schwarzweiß - weich</source>
        <translation>Schwarzweiß - weich</translation>
    </message>
    <message>
        <source>Schwarzweiß - Rotfilter</source>
        <translation>Schwarzweiß - Rotfilter</translation>
    </message>
    <message>
        <source>Sepia - Kupfer</source>
        <translation>Sepia - Kupfer</translation>
    </message>
    <message>
        <source>Selen - kühl</source>
        <translation>Selen - kühl</translation>
    </message>
    <message>
        <source>Vergilbter Abzug</source>
        <translation>Vergilbter Abzug</translation>
    </message>
    <message>
        <source>Sofortbild</source>
        <translation>Sofortbild</translation>
    </message>
    <message>
        <source>Verblasster Film</source>
        <translation>Verblasster Film</translation>
    </message>
    <message>
        <source>Infrarot - Falschfarben</source>
        <translation>Infrarot - Falschfarben</translation>
    </message>
    <message>
        <source>Infrarot - Schwarzweiß</source>
        <translation>Infrarot - Schwarzweiß</translation>
    </message>
    <message>
        <source>Bleichbadüberbrückung</source>
        <translation>Bleichbadüberbrückung</translation>
    </message>
    <message>
        <source>Kino - Blaugrün und Orange</source>
        <translation>Kino - Blaugrün und Orange</translation>
    </message>
</context>
<context>
    <name>HDRLutArea</name>
    <message>
        <source>Die LUT des Projekts ist beschädigt und wurde nicht geladen.</source>
        <translation>Die LUT des Projekts ist beschädigt und wurde nicht geladen.</translation>
    </message>
</context>
</TS>
