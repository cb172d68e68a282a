<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="de_DE">
<context>
    <name>CCompareDockWidget</name>
    <message>
        <source>Compare Window</source>
        <translation>Comparaison</translation>
    </message>
    <message>
        <source>tooltip Compare Window Vertikal</source>
        <translation>Séparation verticale</translation>
    </message>
    <message>
        <source>tooltip Compare Window Horizontal</source>
        <translation>Séparation horizontale</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal1</source>
        <translation>Séparation diagonale (du haut à droite vers le bas à gauche)</translation>
    </message>
    <message>
        <source>tooltip Compare Window Diagonal2</source>
        <translation>Séparation diagonale (du haut à gauche vers le bas à droite)</translation>
    </message>
    <message>
        <source>tooltip Compare Window Buffer Flip</source>
        <translation>Échanger les côtés des images avant et après</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Toggle</source>
        <translation>Marquage de luminance activé/désactivé</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Mode</source>
        <translation>Changer la plage de luminance marquée : autour des seuils, entre les seuils, hors des seuils</translation>
    </message>
    <message>
        <source>tooltip Compare Window Luminance Thresholds</source>
        <translation>Seuils de luminance bas et haut ; un double-clic réinitialise une poignée</translation>
    </message>
</context>
<context>
    <name>CExposureSeries</name>
    <message>
        <source>Die maximale Anzahl ladbarer Bilddateien ist erreicht.</source>
        <translation>Le nombre maximal de fichiers image pouvant être chargés est atteint.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat eine zu geringe Auflösung.</source>
        <translation>La résolution du fichier image chargé est trop faible.</translation>
    </message>
    <message>
        <source>Die geladene Bilddatei hat nicht die passene Auflösung.</source>
        <translation>Le fichier image chargé n&apos;a pas la même résolution que la série.</translation>
    </message>
    <message>
        <source>Bild wird vorbereitet</source>
        <translation>préparation de l&apos;image</translation>
    </message>
    <message>
        <source>Es konnten nicht alle Bilder geladen werden.</source>
        <translation>Certaines images n&apos;ont pas pu être chargées.</translation>
    </message>
    <message>
        <source>Berechne Rotate-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement en rotation</translation>
    </message>
    <message>
        <source>Berechne Verschiebungs-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement par décalage</translation>
    </message>
    <message>
        <source>Berechne Zoom-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement du zoom</translation>
    </message>
    <message>
        <source>Berechne Detail-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement des détails</translation>
    </message>
    <message>
        <source>Berechne Mikrodetail-Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement des micro-détails</translation>
    </message>
    <message>
        <source>wurde erfolgreich ausgerichtet</source>
        <translation>a été aligné avec succès</translation>
    </message>
    <message>
        <source>nicht genug freier Speicher verfügbar</source>
        <translation>mémoire libre insuffisante</translation>
    </message>
    <message>
        <source>enthält einen Leerzeiger</source>
        <translation>contient un pointeur nul</translation>
    </message>
    <message>
        <source>enthält zu wenig Information</source>
        <translation>contient trop peu de détails</translation>
    </message>
    <message>
        <source>benötigt keine Ausrichtung</source>
        <translation>ne nécessite aucun alignement</translation>
    </message>
    <message>
        <source>erreichte keine Verbesserung</source>
        <translation>n&apos;a pas pu être amélioré</translation>
    </message>
    <message>
        <source>Berechne Bildausrichtung</source>
        <translation>Calcul de l&apos;alignement des images</translation>
    </message>
    <message>
        <source>Masterbild wird temporär umbelichtet</source>
        <translation>Réexposition temporaire de l&apos;image de référence</translation>
    </message>
    <message>
        <source>wird temporär umbelichtet</source>
        <translation>est temporairement réexposé</translation>
    </message>
    <message>
        <source>Unnötige Bereiche werden entfernt</source>
        <translation>Suppression des bords inutiles</translation>
    </message>
    <message>
        <source>Masterbild wird wieder hergestellt</source>
        <translation>Restauration de l&apos;image de référence</translation>
    </message>
    <message>
        <source>Erstelle Preview Belichtungsreihe</source>
        <translation>Création de l&apos;aperçu de la série</translation>
    </message>
    <message>
        <source>Ermittle Geisterbilder</source>
        <translation>Détection des fantômes</translation>
    </message>
    <message>
        <source>Glätte Geisterbildbereiche</source>
        <translation>Lissage des zones de fantômes</translation>
    </message>
    <message>
        <source>Berechne HDR-Bild</source>
        <translation>Calcul de l&apos;image HDR</translation>
    </message>
    <message>
        <source>Erzeuge Gewichtungsmaps</source>
        <translation>Création des cartes de pondération</translation>
    </message>
    <message>
        <source>Fusioniere Belichtungsreihe</source>
        <translation>Fusion de la série d&apos;expositions</translation>
    </message>
    <message>
        <source>HDR-Berechnung abgeschlossen</source>
        <translation>Calcul HDR terminé</translation>
    </message>
    <message>
        <source>Berechne Belichtungsreihen Optimierung</source>
        <translation>Calcul de l&apos;optimisation de la série</translation>
    </message>
    <message>
        <source>Belichtungen werden ermittelt</source>
        <translation>Détermination des expositions</translation>
    </message>
    <message>
        <source>Belichtungsreihen Optimierung abgeschlossen</source>
        <translation>Optimisation de la série terminée</translation>
    </message>
    <message>
        <source>Speichere Projektdatei.</source>
        <translation>Enregistrement du fichier de projet.</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird komprimiert</source>
        <translation>Compression de l&apos;image de la série</translation>
    </message>
    <message>
        <source>Bitte Geduld</source>
        <translation>Veuillez patienter</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Erreur de fichier&#xa0;:</translation>
    </message>
    <message>
        <source>Eine Datei konnte nicht geschrieben werden</source>
        <translation>Impossible d&apos;écrire un fichier</translation>
    </message>
    <message>
        <source>Projekt gespeichert</source>
        <translation>Projet enregistré</translation>
    </message>
    <message>
        <source>Lade Projektdatei.</source>
        <translation>Chargement du fichier de projet.</translation>
    </message>
    <message>
        <source>Projekt could not be loaded</source>
        <translation>Impossible de charger le projet</translation>
    </message>
    <message>
        <source>Belichtungsreihenbild wird dekomprimiert</source>
        <translation>Décompression de l&apos;image de la série</translation>
    </message>
    <message>
        <source>Erzeuge Previewbilder</source>
        <translation>Création des images d&apos;aperçu</translation>
    </message>
    <message>
        <source>Erzeuge synthetische Bilder</source>
        <translation>Création des expositions synthétiques</translation>
    </message>
    <message>
        <source>Projekt geladen</source>
        <translation>Projet chargé</translation>
    </message>
    <message>
        <source>Das Pixelformat der Bilddatei wird nicht unterstützt.</source>
        <translation>Le format de pixel du fichier image n’est pas pris en charge.</translation>
    </message>
    <message>
        <source>Berechnung fehlgeschlagen:</source>
        <translation>Échec du calcul&#xa0;:</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Einleitung</source>
        <translation>Les images actives de la série d&apos;expositions ont été examinées (luminosité et netteté).</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Nur 1 Bild aktiv</source>
        <translation>Une seule image est active : il n&apos;y a rien à comparer.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Es wurden keine Auffälligkeiten in den aktiven Bildern der Belichtungsreihe gefunden.</source>
        <translation>Aucun problème n&apos;a été trouvé dans les images actives de la série d&apos;expositions.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -2</source>
        <translation>très sombre</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum -1</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 1</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Lum 2</source>
        <translation>très clair</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 1</source>
        <translation>légèrement flou</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Sharp 2</source>
        <translation>flou</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: BildNr</source>
        <translation>Image n°</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: mind. 1 Bild aktiv</source>
        <translation>Au moins une image reste toujours active.</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Unscharfe Bilder deaktivieren</source>
        <translation>Désactiver les images floues</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse; Belichtungsprobleme deaktivieren</source>
        <translation>Désactiver les problèmes d&apos;exposition</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Alle entfernen</source>
        <translation>Tout désactiver</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Belichtungsreihenanalyse: Window Caption</source>
        <translation>Analyse de la série d&apos;expositions</translation>
    </message>
    <message>
        <source>Gewichtsbasiert</source>
        <translation>Selon les poids</translation>
    </message>
    <message>
        <source>Inhaltsbasiert</source>
        <translation>Selon le contenu</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Methode auswählen?</source>
        <translation>Choisir une méthode ?</translation>
    </message>
    <message>
        <source>Welche Methode wollen Sie für die Signifikanzprüfung anwenden?</source>
        <translation>Quelle méthode voulez-vous utiliser pour le test de signification ?</translation>
    </message>
    <message>
        <source>Keine ungenutzten Bilder gefunden</source>
        <translation>Aucune image inutilisée trouvée</translation>
    </message>
    <message>
        <source>Es konnten keine ungenutzten Bilder gefunden werden.</source>
        <translation>Aucune image inutilisée n&apos;a pu être trouvée.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Ungenutztes Bild entfernen?</source>
        <translation>Supprimer l&apos;image inutilisée ?</translation>
    </message>
    <message>
        <source>Wollen Sie das ermittelte ungenutzte Bild aus dem Speicher entfernen?</source>
        <translation>Voulez-vous retirer de la mémoire l&apos;image inutilisée trouvée ?</translation>
    </message>
    <message>
        <source>Ungenutzte Bilder entfernen?</source>
        <translation>Supprimer les images inutilisées ?</translation>
    </message>
    <message>
        <source>Wollen Sie die ermittelten ungenutzten Bilder aus dem Speicher entfernen?</source>
        <translation>Voulez-vous retirer de la mémoire les images inutilisées trouvées ?</translation>
    </message>
    <message>
        <source>Neu Laden</source>
        <translation>Recharger</translation>
    </message>
    <message>
        <source>Nicht neu laden</source>
        <translation>Ne pas recharger</translation>
    </message>
    <message>
        <source>Reduzierte Bildasequenz laden?</source>
        <translation>Charger la séquence d&apos;images réduite ?</translation>
    </message>
    <message>
        <source>Wollen Sie die reduzierte Bildsequenz erneut einladen?</source>
        <translation>Voulez-vous recharger la séquence d&apos;images réduite ?</translation>
    </message>
    <message>
        <source>LUT Databank Ordner festlegen</source>
        <translation>Définir le dossier de la base de données LUT</translation>
    </message>
    <message>
        <source>Möchten Sie den LUT Datenbank Ordner neu festlegen?</source>
        <translation>Voulez-vous redéfinir le dossier de la base de données LUT ?</translation>
    </message>
    <message>
        <source>Standardordner</source>
        <translation>Dossier par défaut</translation>
    </message>
    <message>
        <source>Ordner festlegen</source>
        <translation>Choisir le dossier</translation>
    </message>
    <message>
        <source>Letzte Einstellungen verwenden</source>
        <translation>Utiliser les derniers réglages</translation>
    </message>
    <message>
        <source>Möchten Sie die letzten Einstellungen des Stacking-Moduls erneut verwenden?</source>
        <translation>Voulez-vous réutiliser les derniers réglages du module d'empilement ?</translation>
    </message>
    <message>
        <source>Letzte Einstellungen</source>
        <translation>Derniers réglages</translation>
    </message>
    <message>
        <source>Neue Einstellungen</source>
        <translation>Nouveaux réglages</translation>
    </message>
    <message>
        <source>Bildsequenz stapeln</source>
        <translation>Empiler une séquence d'images</translation>
    </message>
    <message>
        <source>Welche Art von Bildern wollen Sie stapeln?</source>
        <translation>Quel type d'images voulez-vous empiler ?</translation>
    </message>
    <message>
        <source>Biasframes</source>
        <translation>Images d'offset</translation>
    </message>
    <message>
        <source>Darkframes</source>
        <translation>Images de noir</translation>
    </message>
    <message>
        <source>Flatframes</source>
        <translation>Images de plage uniforme</translation>
    </message>
    <message>
        <source>Lightframes</source>
        <translation>Images brutes</translation>
    </message>
    <message>
        <source>Schärfe-Prüfung berechnen?</source>
        <translation>Calculer le contrôle de netteté ?</translation>
    </message>
    <message>
        <source>Möchten Sie eine Schärfeprüfung berechnen lassen?</source>
        <translation>Voulez-vous faire calculer un contrôle de netteté ?</translation>
    </message>
    <message>
        <source>Schärfe prüfen</source>
        <translation>Contrôler la netteté</translation>
    </message>
    <message>
        <source>keine Prüfung</source>
        <translation>aucun contrôle</translation>
    </message>
    <message>
        <source>Welche Schärfegrenze möchten Sie festlegen?</source>
        <translation>Quelle limite de netteté voulez-vous fixer ?</translation>
    </message>
    <message>
        <source>Schärfegrenze festlegen</source>
        <translation>Fixer la limite de netteté</translation>
    </message>
    <message>
        <source>Sigma</source>
        <translation>Sigma</translation>
    </message>
    <message>
        <source>90%</source>
        <translation>90 %</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50 %</translation>
    </message>
    <message>
        <source>10%</source>
        <translation>10 %</translation>
    </message>
    <message>
        <source>nicht entfernen</source>
        <translation>ne pas retirer</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Créer une série d&apos;expositions</translation>
    </message>
    <message>
        <source>Wie viele Belichtungen soll die Belichtungsreihe beinhalten?</source>
        <translation>Combien d&apos;expositions la série doit-elle contenir ?</translation>
    </message>
    <message>
        <source>Drei</source>
        <translation>Trois</translation>
    </message>
    <message>
        <source>Fünf</source>
        <translation>Cinq</translation>
    </message>
    <message>
        <source>Sieben</source>
        <translation>Sept</translation>
    </message>
    <message>
        <source>Neun</source>
        <translation>Neuf</translation>
    </message>
    <message>
        <source>Elf</source>
        <translation>Onze</translation>
    </message>
    <message>
        <source>Welchen Belichtungsumfang soll die erzeugte Belichtungsreihe haben?</source>
        <translation>Quelle plage d&apos;exposition la série créée doit-elle couvrir ?</translation>
    </message>
    <message>
        <source>Welches Verfahren soll verwendet werden?</source>
        <translation>Quelle méthode faut-il utiliser ?</translation>
    </message>
    <message>
        <source>Belichtung (EV)</source>
        <translation>Exposition (EV)</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Correction gamma</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Convertir la vidéo en séquence d&apos;images</translation>
    </message>
    <message>
        <source>Video als Sequenz einladen Warnungen</source>
        <translation>La conversion écrit chaque image de la vidéo dans un fichier image distinct, dans un nouveau dossier à côté de la vidéo. Les vidéos longues demandent beaucoup d&apos;espace disque et de temps.</translation>
    </message>
    <message>
        <source>Akzeptieren</source>
        <translation>Accepter</translation>
    </message>
    <message>
        <source>Bildvorbereitung anzeigen</source>
        <translation>Afficher la préparation des images</translation>
    </message>
    <message>
        <source>Wollen Sie die Bildvorbeitung öffnen?</source>
        <translation>Voulez-vous ouvrir la préparation des images ?</translation>
    </message>
    <message>
        <source>ohne Bildvorbereitung</source>
        <translation>sans préparation des images</translation>
    </message>
    <message>
        <source>mit Bildvorbereitung</source>
        <translation>avec préparation des images</translation>
    </message>
    <message>
        <source>Bildformat wählen</source>
        <translation>Choisir le format d&apos;image</translation>
    </message>
    <message>
        <source>In welchem Bildformat möchten Sie die Bildsequenz erzeugen?</source>
        <translation>Dans quel format d&apos;image voulez-vous créer la séquence d&apos;images ?</translation>
    </message>
    <message>
        <source>Möchten Sie die aus dem Video erzeugte Bildsequenz direkt einladen?</source>
        <translation>Voulez-vous charger directement la séquence d&apos;images créée à partir de la vidéo ?</translation>
    </message>
    <message>
        <source>Bildsequenz aus Video direkt einladen?</source>
        <translation>Charger directement la séquence d&apos;images de la vidéo ?</translation>
    </message>
    <message>
        <source>Jedes Bild</source>
        <translation>Chaque image</translation>
    </message>
    <message>
        <source>Jedes 2-te Bild</source>
        <translation>Une image sur 2</translation>
    </message>
    <message>
        <source>Jedes 5-te Bild</source>
        <translation>Une image sur 5</translation>
    </message>
    <message>
        <source>Jedes 10-te Bild</source>
        <translation>Une image sur 10</translation>
    </message>
    <message>
        <source>Jedes 30-te Bild</source>
        <translation>Une image sur 30</translation>
    </message>
    <message>
        <source>Jedes 50-te Bild</source>
        <translation>Une image sur 50</translation>
    </message>
</context>
<context>
    <name>CGePaBottomControls</name>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Reset</source>
        <translation>Supprimer toutes les géométries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Positive</source>
        <translation>Ajouter une géométrie positive (l'effet s'applique à l'intérieur)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Add Negative</source>
        <translation>Ajouter une géométrie négative (l'effet est retiré à l'intérieur)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert Selected</source>
        <translation>Inverser la géométrie sélectionnée (positive/négative)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Duplicate Selected</source>
        <translation>Dupliquer la géométrie sélectionnée</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Delete Selected</source>
        <translation>Supprimer la géométrie sélectionnée</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Invert All</source>
        <translation>Inverser toutes les géométries</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries None</source>
        <translation>N'afficher aucune géométrie</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries Single</source>
        <translation>N'afficher que la géométrie sélectionnée (clic droit : intensité de l'affichage)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Display Geometries All</source>
        <translation>Afficher toutes les géométries (clic droit : intensité de l'affichage)</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Next Geometry</source>
        <translation>Sélectionner la géométrie suivante</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Select Previous Geometry</source>
        <translation>Sélectionner la géométrie précédente</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Beenden</source>
        <translation>Fermer l'éditeur de géométries</translation>
    </message>
    <message>
        <source>Darstellung stark</source>
        <translation>Affichage fort</translation>
    </message>
    <message>
        <source>Darstellung normal</source>
        <translation>Affichage normal</translation>
    </message>
    <message>
        <source>Darstellung schwach</source>
        <translation>Affichage faible</translation>
    </message>
</context>
<context>
    <name>CGePaTopControls</name>
    <message>
        <source>Rundung</source>
        <translation>Arrondi</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Losange</translation>
    </message>
    <message>
        <source>Rechteck</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Exponent</source>
        <translation>Forme de la géométrie : du losange au rectangle en passant par l'ellipse</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>Weich</source>
        <translation>Doux</translation>
    </message>
    <message>
        <source>Scharf</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Sharpness</source>
        <translation>Dureté du bord de la géométrie</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Gering</source>
        <translation>Faible</translation>
    </message>
    <message>
        <source>Hoch</source>
        <translation>Élevée</translation>
    </message>
    <message>
        <source>tooltip Geometry Window Intensity</source>
        <translation>Intensité de la géométrie</translation>
    </message>
</context>
<context>
    <name>CGeometryPainter</name>
    <message>
        <source>Geometry Painter</source>
        <translation>Éditeur de géométries</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Supprimer toutes les géométries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer toutes les géométries ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
</context>
<context>
    <name>CImageLoader</name>
    <message>
        <source>Ladevorgang</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Lade Bild</source>
        <translation>Chargement de l&apos;image</translation>
    </message>
    <message>
        <source>Prüfe Datei</source>
        <translation>Vérification du fichier</translation>
    </message>
</context>
<context>
    <name>CLoadThread</name>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Le fichier n&apos;est pas une image</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Impossible de charger le fichier.</translation>
    </message>
</context>
<context>
    <name>CTextureSelector</name>
    <message>
        <source>Texture Selector</source>
        <translation>Sélecteur de texture</translation>
    </message>
</context>
<context>
    <name>GUI::CLineEdit</name>
    <message>
        <source>tooltip LineEdit Clear Button</source>
        <translation>Effacer</translation>
    </message>
</context>
<context>
    <name>HDRAlgorithmBrowser</name>
    <message>
        <source>Varianten-Browser</source>
        <translation>Navigateur de variantes</translation>
    </message>
    <message>
        <source>Taste [Entf] zum Entfernen einer Variante</source>
        <translation>Touche [Suppr] pour retirer une variante</translation>
    </message>
    <message>
        <source>Komprimieren</source>
        <translation>Compacter</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser komprimieren</source>
        <translation>Faire disparaître les variantes marquées et resserrer les autres</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser zurücksetzen</source>
        <translation>Afficher à nouveau toutes les variantes et réinitialiser la vue</translation>
    </message>
    <message>
        <source>Browser schließen</source>
        <translation>Fermer le navigateur</translation>
    </message>
    <message>
        <source>tooltip VariantenBrowser schließen</source>
        <translation>Fermer le navigateur sans choisir de variante</translation>
    </message>
</context>
<context>
    <name>HDRApplication</name>
    <message>
        <source>Betriebssystem</source>
        <translation>Système d&apos;exploitation</translation>
    </message>
    <message>
        <source>Client Version</source>
        <translation>Version du client</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Speicherfehler ist aufgetreten</source>
        <translation>Une grave erreur de mémoire s&apos;est produite</translation>
    </message>
    <message>
        <source>Ein schwerwiegender Fehler ist aufgetreten</source>
        <translation>Une erreur grave s&apos;est produite</translation>
    </message>
    <message>
        <source>Eine Projektdatei wurde gespeichert - dieses Projekt wird mit dem nächsten regulären Programmstart automatisch geladen.</source>
        <translation>Un fichier de projet a été enregistré - ce projet sera chargé automatiquement au prochain démarrage normal du programme.</translation>
    </message>
</context>
<context>
    <name>HDRExifDockwidget</name>
    <message>
        <source>GPS auf Google Maps öffnen</source>
        <translation>Ouvrir la position GPS sur une carte</translation>
    </message>
    <message>
        <source>tooltip GPS auf Google Maps öffnen</source>
        <translation>Ouvre la position GPS de la photo dans une carte web</translation>
    </message>
</context>
<context>
    <name>HDRGradientWindow</name>
    <message>
        <source>Select a Gradient Preset</source>
        <translation>Choisir un dégradé prédéfini</translation>
    </message>
    <message>
        <source>Tooltip GradientButtonPreset auswählen</source>
        <translation>Appliquer ce dégradé à la géométrie</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Fenster schließen</source>
        <translation>Fermer la fenêtre</translation>
    </message>
</context>
<context>
    <name>HDRGrainDefaultWindow</name>
    <message>
        <source>Select a GrainDefault Preset</source>
        <translation>Choisir un grain prédéfini</translation>
    </message>
    <message>
        <source>Welchen GrainDefault-Stil bevorzugen Sie?</source>
        <translation>Quel style de grain préférez-vous ?</translation>
    </message>
    <message>
        <source>GrainDefault 1 Name</source>
        <translation>Sans grain</translation>
    </message>
    <message>
        <source>GrainDefault 2 Name</source>
        <translation>Avec grain argentique</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton inaktiv auswählen</source>
        <translation>Images sans grain</translation>
    </message>
    <message>
        <source>Tooltip GrainDefaultButton aktiv auswählen</source>
        <translation>Images avec grain argentique</translation>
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
        <translation>V</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>kumulativ</source>
        <translation>cumulé</translation>
    </message>
    <message>
        <source>tooltip Histogramm Luminanz</source>
        <translation>Afficher la courbe de luminance dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm Rotanteil</source>
        <translation>Afficher le canal rouge dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm Grünanteil</source>
        <translation>Afficher le canal vert dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm Blauanteil</source>
        <translation>Afficher le canal bleu dans l&apos;histogramme</translation>
    </message>
    <message>
        <source>tooltip Histogramm kumulativ</source>
        <translation>Afficher l&apos;histogramme cumulé</translation>
    </message>
</context>
<context>
    <name>HDRImagePreview</name>
    <message>
        <source>Verkleinern</source>
        <translation>Zoom arrière</translation>
    </message>
    <message>
        <source>Vergrößern</source>
        <translation>Zoom avant</translation>
    </message>
    <message>
        <source>Bild einpassen</source>
        <translation>Ajuster à la fenêtre</translation>
    </message>
    <message>
        <source>Originalgröße 1:1</source>
        <translation>Taille réelle 1:1</translation>
    </message>
    <message>
        <source>SPEICHERN</source>
        <translation>ENREGISTRER</translation>
    </message>
    <message>
        <source>Vorschaumodus an/aus</source>
        <translation>Mode aperçu activé/désactivé</translation>
    </message>
    <message>
        <source>Echtzeitberechnung an/aus</source>
        <translation>Calcul en temps réel activé/désactivé</translation>
    </message>
    <message>
        <source>neu berechnen</source>
        <translation>Recalculer</translation>
    </message>
    <message>
        <source>Tooltip DisplayQuality</source>
        <translation>Mise à l&apos;échelle lissée de l&apos;image affichée activée/désactivée</translation>
    </message>
    <message>
        <source>Grenzpixel anzeigen</source>
        <translation>Afficher les pixels écrêtés</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Taille réelle</translation>
    </message>
    <message>
        <source>Zoomfaktor</source>
        <translation>Facteur de zoom</translation>
    </message>
    <message>
        <source>kleiner</source>
        <translation>plus petit</translation>
    </message>
    <message>
        <source>größer</source>
        <translation>plus grand</translation>
    </message>
    <message>
        <source>passende Größe</source>
        <translation>Ajuster à l&apos;écran</translation>
    </message>
    <message>
        <source>Zusatzfunktionen ein-/ausblenden</source>
        <translation>Afficher/masquer les fonctions supplémentaires</translation>
    </message>
    <message>
        <source>Belichtungsreihe zuschneiden</source>
        <translation>Recadrer la série d&apos;expositions</translation>
    </message>
    <message>
        <source>horizontal spiegeln COLOR SILVER</source>
        <translation>Miroir horizontal</translation>
    </message>
    <message>
        <source>vertikal spiegeln COLOR SILVER</source>
        <translation>Miroir vertical</translation>
    </message>
    <message>
        <source>90 Grad nach links drehen COLOR SILVER</source>
        <translation>Rotation de 90 degrés vers la gauche</translation>
    </message>
    <message>
        <source>90 Grad nach rechts drehen COLOR SILVER</source>
        <translation>Rotation de 90 degrés vers la droite</translation>
    </message>
</context>
<context>
    <name>HDRInfoDialog</name>
    <message>
        <source>Informationen</source>
        <translation>Informations</translation>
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
        <translation>Informations de mise à jour</translation>
    </message>
    <message>
        <source>Sie benutze die aktuelle Version</source>
        <translation>Vous utilisez la version actuelle</translation>
    </message>
    <message>
        <source>Zum Download bitte den Link anklicken</source>
        <translation>Cliquez sur le lien pour télécharger</translation>
    </message>
    <message>
        <source>Eine neue Version ist verfügbar</source>
        <translation>Une nouvelle version est disponible</translation>
    </message>
    <message>
        <source>Homepage URL</source>
        <translation>CODE_HOMEPAGEURL</translation>
    </message>
    <message>
        <source>Neuigkeiten</source>
        <translation>Actualités</translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Série d&apos;expositions</translation>
    </message>
    <message>
        <source>HDR Algorithmen</source>
        <translation>Algorithmes HDR</translation>
    </message>
    <message>
        <source>Exif-Informationen</source>
        <translation>Informations EXIF</translation>
    </message>
    <message>
        <source>HDR-Histogramm</source>
        <translation>Histogramme HDR</translation>
    </message>
    <message>
        <source>Expertenmodus</source>
        <translation>Mode expert</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Lumora Quorvane Start</source>
        <translation>&lt;html&gt;&lt;body&gt;&lt;center&gt;&lt;p&gt;&lt;img src=&quot;images/startup.png&quot;&gt;&lt;/p&gt;&lt;h2&gt;Bienvenue dans Lumora&lt;/h2&gt;&lt;p&gt;Chargez une série d&apos;expositions ou une photo seule pour commencer.&lt;br/&gt;Il suffit de glisser vos images dans cette fenêtre.&lt;/p&gt;&lt;p&gt;&lt;a href=&quot;CODE_HOMEPAGEURL&quot;&gt;CODE_HOMEPAGEURL&lt;/a&gt;&lt;/p&gt;&lt;/center&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Informationen</source>
        <translation>Informations</translation>
    </message>
    <message>
        <source>Timeline Window</source>
        <translation>Chronologie</translation>
    </message>
    <message>
        <source>Alle Dateien</source>
        <translation>Tous les fichiers</translation>
    </message>
    <message>
        <source>Lumora-Quorvane Projektdatei</source>
        <translation>Fichier de projet Lumora Quorvane</translation>
    </message>
    <message>
        <source>Interface zurücksetzen</source>
        <translation>Réinitialiser l&apos;interface</translation>
    </message>
    <message>
        <source>Sollen alle Interfaceeinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Rétablir les valeurs par défaut de tous les réglages de l&apos;interface&#xa0;?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Startseite</source>
        <translation>Page d&apos;accueil</translation>
    </message>
    <message>
        <source>Projekt öffnen...</source>
        <translation>Ouvrir un projet...</translation>
    </message>
    <message>
        <source>Beispiel laden</source>
        <translation>Charger un exemple</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Projekt speichern unter...</source>
        <translation>Enregistrer le projet sous...</translation>
    </message>
    <message>
        <source>lumora quorvane Einzelbild laden...</source>
        <translation>Charger une image seule (lumora quorvane)...</translation>
    </message>
    <message>
        <source>Bilddaten-Browser...</source>
        <translation>Navigateur d&apos;images...</translation>
    </message>
    <message>
        <source>History anzeigen...</source>
        <translation>Afficher l&apos;historique...</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern...</source>
        <translation>Enregistrer l&apos;image finale...</translation>
    </message>
    <message>
        <source>Ergebnisbild drucken...</source>
        <translation>Imprimer l&apos;image finale...</translation>
    </message>
    <message>
        <source>Ergebnisbild in die Zwischenablage...</source>
        <translation>Copier l&apos;image finale dans le presse-papiers...</translation>
    </message>
    <message>
        <source>Überträgt das aktuelle Bild an die ausgewählte Anwendung der &apos;quorvane&apos;-Produktfamilie.</source>
        <translation>Transfère l&apos;image actuelle vers l&apos;application sélectionnée de la gamme «&#xa0;quorvane&#xa0;».</translation>
    </message>
    <message>
        <source>Wählen Sie eine Anwendung der &apos;quorvane&apos;-Produktfamilie für die Übertragung.</source>
        <translation>Choisissez l&apos;application de la gamme «&#xa0;quorvane&#xa0;» qui recevra l&apos;image.</translation>
    </message>
    <message>
        <source>Ergebnisbild extern öffnen</source>
        <translation>Ouvrir l&apos;image finale dans un éditeur externe</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen...</source>
        <translation>Créer une série d&apos;expositions...</translation>
    </message>
    <message>
        <source>Undopunkt setzen</source>
        <translation>Définir un point d&apos;annulation</translation>
    </message>
    <message>
        <source>Undopunkt holen</source>
        <translation>Revenir au point d&apos;annulation</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>Chronologie</translation>
    </message>
    <message>
        <source>Bildsequenz Player</source>
        <translation>Lecteur de séquences d&apos;images</translation>
    </message>
    <message>
        <source>Panorama Viewer</source>
        <translation>Visionneuse de panoramas</translation>
    </message>
    <message>
        <source>Compare Window</source>
        <translation>Comparaison</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Raw Adjust Window</source>
        <translation>Réglages RAW</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Mappage tonal/Post-traitement</translation>
    </message>
    <message>
        <source>RAW-Entwicklung lumora...</source>
        <translation>Développement RAW (lumora)...</translation>
    </message>
    <message>
        <source>Fenster zurücksetzen</source>
        <translation>Réinitialiser la disposition des fenêtres</translation>
    </message>
    <message>
        <source>Einstellungen...</source>
        <translation>Préférences...</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Berechnungseinstellungen</source>
        <translation>Réglages de calcul</translation>
    </message>
    <message>
        <source>Stapelverarbeitung...</source>
        <translation>Traitement par lots...</translation>
    </message>
    <message>
        <source>Neutral Homepage</source>
        <translation>Site web</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Benchmark</source>
        <translation>Test de performance</translation>
    </message>
    <message>
        <source>Updateprüfung</source>
        <translation>Rechercher des mises à jour</translation>
    </message>
    <message>
        <source>Über dieses Programm...</source>
        <translation>À propos de ce programme...</translation>
    </message>
    <message>
        <source>Shortcut Window...</source>
        <translation>Raccourcis clavier...</translation>
    </message>
    <message>
        <source>Exif</source>
        <translation>EXIF</translation>
    </message>
    <message>
        <source>Histogramm</source>
        <translation>Histogramme</translation>
    </message>
    <message>
        <source>Interface ein/ausblenden</source>
        <translation>Afficher/masquer l&apos;interface</translation>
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
        <translation>Sans style</translation>
    </message>
    <message>
        <source>Fontsize 1</source>
        <translation>Taille de police 1</translation>
    </message>
    <message>
        <source>Fontsize 2</source>
        <translation>Taille de police 2</translation>
    </message>
    <message>
        <source>Fontsize 3</source>
        <translation>Taille de police 3</translation>
    </message>
    <message>
        <source>Fontsize 4</source>
        <translation>Taille de police 4</translation>
    </message>
    <message>
        <source>Fontsize 5</source>
        <translation>Taille de police 5</translation>
    </message>
    <message>
        <source>Addon importieren</source>
        <translation>Importer un module complémentaire</translation>
    </message>
    <message>
        <source>Addon entfernen</source>
        <translation>Supprimer un module complémentaire</translation>
    </message>
    <message>
        <source>Addon Informationen</source>
        <translation>Informations sur les modules</translation>
    </message>
    <message>
        <source>&amp;Datei</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>Projekte...</source>
        <translation>Projets...</translation>
    </message>
    <message>
        <source>&amp;Bearbeiten</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Ansicht</source>
        <translation>&amp;Affichage</translation>
    </message>
    <message>
        <source>Styles...</source>
        <translation>Styles...</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Police...</translation>
    </message>
    <message>
        <source>Defaultfont</source>
        <translation>Police par défaut</translation>
    </message>
    <message>
        <source>Fontsize...</source>
        <translation>Taille de police...</translation>
    </message>
    <message>
        <source>E&amp;xtras</source>
        <translation>&amp;Outils</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation>A&amp;ide</translation>
    </message>
    <message>
        <source>Add&amp;ons</source>
        <translation>&amp;Modules</translation>
    </message>
    <message>
        <source>Werkzeugleiste</source>
        <translation>Barre d&apos;outils</translation>
    </message>
    <message>
        <source>Bildfunktionen</source>
        <translation>Outils d&apos;image</translation>
    </message>
    <message>
        <source>Einzelbild laden</source>
        <translation>Charger une image seule</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht geladen werden:</source>
        <translation>Impossible de charger le fichier image&#xa0;:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Ambient</source>
        <translation>Couleur du cadre&#xa0;: ambiante</translation>
    </message>
    <message>
        <source>Rahmenfarbe: Graukarte</source>
        <translation>Couleur du cadre&#xa0;: carte grise</translation>
    </message>
    <message>
        <source>64-Bit</source>
        <translation>64&#xa0;bits</translation>
    </message>
    <message>
        <source>HomepageURL NEUTRAL</source>
        <translation>https://lumora.example.org/</translation>
    </message>
    <message>
        <source>Dateifehler:</source>
        <translation>Erreur de fichier&#xa0;:</translation>
    </message>
    <message>
        <source>konnte nicht erstellt werden</source>
        <translation>n&apos;a pas pu être créé</translation>
    </message>
    <message>
        <source>Speichern erfolgreich</source>
        <translation>Enregistrement réussi</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Speichern verfügbar.</source>
        <translation>Mémoire insuffisante pour l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .tif gespeichert.</source>
        <translation>est enregistré en .tif 8&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .png gespeichert.</source>
        <translation>est enregistré en .png 8&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als 8-Bit .jpg gespeichert.</source>
        <translation>est enregistré en .jpg 8&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .tiff gespeichert.</source>
        <translation>est enregistré en .tiff 16&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .png gespeichert.</source>
        <translation>est enregistré en .png 16&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .jp2 gespeichert.</source>
        <translation>est enregistré en .jp2 16&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als 16-Bit .ppm gespeichert.</source>
        <translation>est enregistré en .ppm 16&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als HDR .hdr gespeichert.</source>
        <translation>est enregistré en HDR .hdr.</translation>
    </message>
    <message>
        <source>wird als OpenEXR .exr gespeichert.</source>
        <translation>est enregistré en OpenEXR .exr.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .tif32 gespeichert.</source>
        <translation>est enregistré en .tif32 32&#xa0;bits.</translation>
    </message>
    <message>
        <source>wird als 32-Bit .pfm gespeichert.</source>
        <translation>est enregistré en .pfm 32&#xa0;bits.</translation>
    </message>
    <message>
        <source>Rawformat Window...</source>
        <translation>Formats RAW pris en charge...</translation>
    </message>
    <message>
        <source>Informationsfenster</source>
        <translation>Fenêtre d&apos;informations</translation>
    </message>
    <message>
        <source>Es wird bereits ein Bild geladen</source>
        <translation>Une image est déjà en cours de chargement</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Projektdateien unvollständig.</source>
        <translation>Fichiers de projet incomplets.</translation>
    </message>
    <message>
        <source>Projektdatei ist beschädigt.</source>
        <translation>Le fichier de projet est endommagé.</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen?</source>
        <translation>Mode aperçu ! Recalculer ?</translation>
    </message>
    <message>
        <source>Preview-Modus! Neu berechnen für SendTo?</source>
        <translation>Mode aperçu ! Recalculer pour l&apos;envoi ?</translation>
    </message>
    <message>
        <source>Automatisch gespeichertes Projekt</source>
        <translation>Projet enregistré automatiquement</translation>
    </message>
    <message>
        <source>Es wurde ein automatisch gespeichertes Projekt gefunden. Wollen Sie dieses einladen?</source>
        <translation>Un projet enregistré automatiquement a été trouvé. Voulez-vous le charger ?</translation>
    </message>
    <message>
        <source>Projektdateien sind nicht kompatibel.</source>
        <translation>Les fichiers de projet ne sont pas compatibles.</translation>
    </message>
    <message>
        <source>Projektversion ist nicht kompatibel.</source>
        <translation>La version du projet n’est pas compatible.</translation>
    </message>
    <message>
        <source>MyProject</source>
        <translation>MonProjet</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Projekt nicht gespeichert. Speichern?</source>
        <translation>Projet non enregistré. L’enregistrer ?</translation>
    </message>
    <message>
        <source>Neue Bilddaten können im Filter-Plugin-Modus nicht eingeladen werden.</source>
        <translation>Impossible de charger de nouvelles images en mode plug-in de filtre.</translation>
    </message>
    <message>
        <source>lumora quorvane Einzelbild laden</source>
        <translation>lumora quorvane : charger une image</translation>
    </message>
    <message>
        <source>Bildsequenz laden</source>
        <translation>Charger une séquence d&apos;images</translation>
    </message>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Le fichier n&apos;est pas une image</translation>
    </message>
    <message>
        <source>Berechne Post Processing</source>
        <translation>Calcul du post-traitement</translation>
    </message>
    <message>
        <source>Ladevorgang abgelehnt</source>
        <translation>Chargement refusé</translation>
    </message>
    <message>
        <source>Der Ladevorgang konnte nicht während des Batch ausgeführt werden.</source>
        <translation>Impossible de charger des images pendant le traitement par lots.</translation>
    </message>
    <message>
        <source>Während einer Berechnung können keine neue Bilddaten geladen werden.</source>
        <translation>Impossible de charger de nouvelles images pendant un calcul.</translation>
    </message>
    <message>
        <source>Bilddaten aus dem Filter-Plugin können nicht im Stand-Alone-Modus geladen werden. Bitte schließen Sie den Stand-Alone-Modus.</source>
        <translation>Les images du module filtre ne peuvent pas être chargées en mode autonome. Veuillez fermer le programme autonome.</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Die Übergabedatei ist ungültig und wurde nicht geladen:</source>
        <translation>Le fichier de transfert n&apos;est pas valide et n&apos;a pas été chargé :</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Charger un projet</translation>
    </message>
    <message>
        <source>Ergebnisbild speichern</source>
        <translation>Enregistrer l&apos;image finale</translation>
    </message>
    <message>
        <source>MyImage</source>
        <translation>MonImage</translation>
    </message>
    <message>
        <source>Speichern wird vorbereitet.</source>
        <translation>Préparation de l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>Export nicht möglich</source>
        <translation>Exportation impossible</translation>
    </message>
    <message>
        <source>Das Programm wurde nicht gefunden:</source>
        <translation>Le programme est introuvable :</translation>
    </message>
    <message>
        <source>Das Programm konnte nicht gestartet werden:</source>
        <translation>Le programme n&apos;a pas pu être lancé :</translation>
    </message>
    <message>
        <source>Das Ergebnis konnte nicht an das Filter-Plugin übergeben werden.</source>
        <translation>Le résultat n&apos;a pas pu être renvoyé au module filtre.</translation>
    </message>
    <message>
        <source>Der Exportordner kann nicht benutzt werden:</source>
        <translation>Le dossier d&apos;exportation ne peut pas être utilisé :</translation>
    </message>
    <message>
        <source>Beispielprojekte können nicht exportiert werden.</source>
        <translation>Les projets d&apos;exemple ne peuvent pas être exportés.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt konnte nicht gespeichert werden.</source>
        <translation>Le point d&apos;annulation n&apos;a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>Der Undo-Punkt kann nicht geladen werden.</source>
        <translation>Le point d&apos;annulation ne peut pas être chargé.</translation>
    </message>
    <message>
        <source>Undo-Speicherplatz</source>
        <translation>Espace disque des annulations</translation>
    </message>
    <message>
        <source>Es steht nur noch wenig Speicher für weitere Undo-Punkte zur Verfügung. Wollen Sie die Undo-Punkte automatisch bereinigen lassen?</source>
        <translation>Il ne reste que peu d&apos;espace pour d&apos;autres points d&apos;annulation. Voulez-vous nettoyer automatiquement les points d&apos;annulation ?</translation>
    </message>
    <message>
        <source>Bilddaten werden zugeschnitten</source>
        <translation>Recadrage des données d&apos;image</translation>
    </message>
    <message>
        <source>Gewählter Ausschnitt unterschreitet die Mindestgröße. Ausschnitt wird anpasst</source>
        <translation>Le recadrage choisi est inférieur à la taille minimale. Le recadrage est ajusté</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher für den Bildbeschnitt verfügbar.</source>
        <translation>Mémoire insuffisante pour recadrer l&apos;image.</translation>
    </message>
    <message>
        <source>Veränderungen an der Bildgröße können im Filter-Plugin-Modus nicht ausgeführt werden.</source>
        <translation>La taille de l&apos;image ne peut pas être modifiée en mode module de filtre.</translation>
    </message>
    <message>
        <source>Berechnungseinstellungen zurücksetzen</source>
        <translation>Réinitialiser les paramètres de calcul</translation>
    </message>
    <message>
        <source>Sollen alle Berechnungseinstellungen auf Standardwerte zurückgesetzt werden?</source>
        <translation>Rétablir les valeurs par défaut de tous les paramètres de calcul ?</translation>
    </message>
    <message>
        <source>Bilddaten werden gedreht</source>
        <translation>Rotation des données d&apos;image</translation>
    </message>
    <message>
        <source>Bilddaten werden gespiegelt</source>
        <translation>Mise en miroir des données d&apos;image</translation>
    </message>
    <message>
        <source>Automatic exposure</source>
        <translation>Exposition automatique</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Enregistrer la carte de profondeur</translation>
    </message>
    <message>
        <source>Focus-Peaking Maske speichern</source>
        <translation>Enregistrer le masque de focus peaking</translation>
    </message>
    <message>
        <source>Focus Peaking Maske</source>
        <translation>Masque de focus peaking</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Enregistrer le masque</translation>
    </message>
    <message>
        <source>Nicht genug RAM zum Speichern verfügbar.</source>
        <translation>Mémoire insuffisante pour l&apos;enregistrement.</translation>
    </message>
    <message>
        <source>Tiefenkarte wird gespeichert</source>
        <translation>Enregistrement de la carte de profondeur</translation>
    </message>
    <message>
        <source>Maske wird gespeichert</source>
        <translation>Enregistrement du masque</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher vorhanden.</source>
        <translation>Mémoire insuffisante.</translation>
    </message>
    <message>
        <source>Der Drucker konnte nicht geöffnet werden.</source>
        <translation>L&apos;imprimante n&apos;a pas pu être ouverte.</translation>
    </message>
    <message>
        <source>Video speichern</source>
        <translation>Enregistrer la vidéo</translation>
    </message>
    <message>
        <source>BIASframes auswählen</source>
        <translation>Sélectionner les images d'offset</translation>
    </message>
    <message>
        <source>DARKframes auswählen</source>
        <translation>Sélectionner les images de noir</translation>
    </message>
    <message>
        <source>FLATframes auswählen</source>
        <translation>Sélectionner les images de plage uniforme</translation>
    </message>
    <message>
        <source>LIGHTframes auswählen</source>
        <translation>Sélectionner les images brutes</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für das Stacking-Ergebnisbild</source>
        <translation>Mémoire insuffisante pour l'image résultat de l'empilement</translation>
    </message>
    <message>
        <source>Nicht genug Speicher für die Bildverrechnung</source>
        <translation>Mémoire insuffisante pour le calcul de l'image</translation>
    </message>
    <message>
        <source>Kein Bild konnte gestapelt werden: es entsteht kein Ergebnisbild.</source>
        <translation>Aucune image n'a pu être empilée : il n'y a pas d'image résultat.</translation>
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
        <translation>Enregistrer l'image empilée</translation>
    </message>
    <message>
        <source>Erneut speichern?</source>
        <translation>Enregistrer à nouveau ?</translation>
    </message>
    <message>
        <source>Möchten Sie das Stacking Ergebnis in einem weiteren Format speichern?</source>
        <translation>Voulez-vous enregistrer le résultat de l'empilement dans un autre format ?</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren...</source>
        <translation>Exporter la série d&apos;expositions...</translation>
    </message>
    <message>
        <source>Bitte nur eine Datei einladen.</source>
        <translation>Veuillez ne charger qu&apos;un seul fichier.</translation>
    </message>
    <message>
        <source>Gestapeltes Bild einladen</source>
        <translation>Charger l&apos;image empilée</translation>
    </message>
    <message>
        <source>Wollen Sie das gestapelte Ergebnisbild einladen?</source>
        <translation>Voulez-vous charger l&apos;image empilée résultante ?</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Exporter la série d&apos;expositions</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird erzeugt.</source>
        <translation>Création de la série d&apos;expositions.</translation>
    </message>
    <message>
        <source>Nicht genug Arbeitsspeicher zum Erzeugen der Belichtungsreihe.</source>
        <translation>Mémoire insuffisante pour créer la série d&apos;expositions.</translation>
    </message>
    <message>
        <source>Die Belichtungsreihe konnte nicht berechnet werden.</source>
        <translation>La série d&apos;expositions n&apos;a pas pu être calculée.</translation>
    </message>
    <message>
        <source>Automatisch öffnen</source>
        <translation>Ouvrir automatiquement</translation>
    </message>
    <message>
        <source>Soll die erzeugte Belichtungsreihe in Ihrem externen Editor geöffnet werden?</source>
        <translation>Ouvrir la série d&apos;expositions créée dans votre éditeur externe ?</translation>
    </message>
    <message>
        <source>Während des Filter-Plugin-Modus können Bilddaten nur exklusiv an das Filter-Plugin versandt werden.</source>
        <translation>En mode plug-in de filtre, les données d&apos;image ne peuvent être envoyées qu&apos;au plug-in de filtre.</translation>
    </message>
    <message>
        <source>Ebenen können nur als TIF (8 Bit) oder TIFF (16 Bit) exportiert werden.</source>
        <translation>Les calques ne peuvent être exportés qu&apos;en TIF (8 bits) ou TIFF (16 bits).</translation>
    </message>
    <message>
        <source>Belichtungsreihe wird exportiert.</source>
        <translation>Exportation de la série d&apos;expositions.</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Convertir la vidéo en séquence d&apos;images</translation>
    </message>
    <message>
        <source>Das Programm zur Umwandlung von Videos wurde nicht gefunden:</source>
        <translation>Le programme de conversion vidéo est introuvable :</translation>
    </message>
    <message>
        <source>abgebrochen</source>
        <translation>annulé</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>délai dépassé</translation>
    </message>
    <message>
        <source>Das Programm zur Umwandlung von Videos ist fehlgeschlagen:</source>
        <translation>Le programme de conversion vidéo a échoué :</translation>
    </message>
    <message>
        <source>Erstellt mit</source>
        <translation>Créé avec</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Choisir le dossier d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Texturdatenbank speichern</source>
        <translation>Enregistrer la base de textures</translation>
    </message>
    <message>
        <source>Texture Database (*.tdb)</source>
        <translation>Base de textures (*.tdb)</translation>
    </message>
    <message>
        <source>My Texturdatabase</source>
        <translation>Ma base de textures</translation>
    </message>
    <message>
        <source>Texturdatenbank einladen</source>
        <translation>Charger une base de textures</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Charger une image</translation>
    </message>
    <message>
        <source>Kurvendatei einladen</source>
        <translation>Charger un fichier de courbe</translation>
    </message>
    <message>
        <source>Kuvendatei</source>
        <translation>Fichier de courbe</translation>
    </message>
    <message>
        <source>Kurvendatei speichern</source>
        <translation>Enregistrer le fichier de courbe</translation>
    </message>
    <message>
        <source>My Curve</source>
        <translation>Ma courbe</translation>
    </message>
    <message>
        <source>Die Datei oder ihr Ordner ist schreibgeschützt.</source>
        <translation>Le fichier ou son dossier est protégé en écriture.</translation>
    </message>
    <message>
        <source>Auf dem Datenträger ist nicht genug Platz.</source>
        <translation>Il n&apos;y a pas assez d&apos;espace sur le disque.</translation>
    </message>
    <message>
        <source>Unter diesem Namen gibt es einen Ordner.</source>
        <translation>Un dossier porte ce nom.</translation>
    </message>
    <message>
        <source>Der Ordner existiert nicht.</source>
        <translation>Le dossier n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Das Bild konnte in diesem Format nicht geschrieben werden.</source>
        <translation>L&apos;image n&apos;a pas pu être écrite dans ce format.</translation>
    </message>
    <message>
        <source>Schreibfehler:</source>
        <translation>Erreur d&apos;écriture :</translation>
    </message>
    <message>
        <source>Das Dateiformat ist unbekannt.</source>
        <translation>Le format de fichier est inconnu.</translation>
    </message>
    <message>
        <source>Es gibt kein Bild.</source>
        <translation>Il n&apos;y a pas d&apos;image.</translation>
    </message>
    <message>
        <source>Das Bild konnte nicht umgewandelt werden.</source>
        <translation>L&apos;image n&apos;a pas pu être convertie.</translation>
    </message>
    <message>
        <source>Speichern fehlgeschlagen</source>
        <translation>Échec de l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Der Dateiname nennt kein bekanntes Bildformat (zum Beispiel .jpg, .tif, .tiff, .png):</source>
        <translation>Le nom du fichier n&apos;indique aucun format d&apos;image connu (par exemple .jpg, .tif, .tiff, .png) :</translation>
    </message>
    <message>
        <source>Das Ergebnisbild konnte nicht gespeichert werden:</source>
        <translation>L&apos;image résultat n&apos;a pas pu être enregistrée :</translation>
    </message>
    <message>
        <source>Das Projekt konnte nicht gespeichert werden:</source>
        <translation>Le projet n&apos;a pas pu être enregistré :</translation>
    </message>
</context>
<context>
    <name>HDROperatorDockWidget</name>
    <message>
        <source>HDR Preset Durchschintt</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>HDR Preset Entropie scharf</source>
        <translation>Entropie (net)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie normal</source>
        <translation>Entropie (normal)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie weich</source>
        <translation>Entropie (doux)</translation>
    </message>
    <message>
        <source>HDR Preset Entropie sehr weich</source>
        <translation>Entropie (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist scharf</source>
        <translation>Distance de luminance (net)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist normal</source>
        <translation>Distance de luminance (normal)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist weich</source>
        <translation>Distance de luminance (doux)</translation>
    </message>
    <message>
        <source>HDR Preset LumDist sehr weich</source>
        <translation>Distance de luminance (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix scharf</source>
        <translation>Mélange des couleurs (net)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix weich</source>
        <translation>Mélange des couleurs (doux)</translation>
    </message>
    <message>
        <source>HDR Preset Farbmix sehr weich</source>
        <translation>Mélange des couleurs (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr scharf</source>
        <translation>Entropie de luminance (net)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr weich</source>
        <translation>Entropie de luminance (doux)</translation>
    </message>
    <message>
        <source>HDR Preset LumEntr sehr weich</source>
        <translation>Entropie de luminance (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB scharf</source>
        <translation>Luminance RVB (net)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB weich</source>
        <translation>Luminance RVB (doux)</translation>
    </message>
    <message>
        <source>HDR Preset LumRGB sehr weich</source>
        <translation>Luminance RVB (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset linLum scharf</source>
        <translation>Luminance linéaire (net)</translation>
    </message>
    <message>
        <source>HDR Preset linLum weich</source>
        <translation>Luminance linéaire (doux)</translation>
    </message>
    <message>
        <source>HDR Preset linLum sehr weich</source>
        <translation>Luminance linéaire (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset logLum scharf</source>
        <translation>Luminance logarithmique (net)</translation>
    </message>
    <message>
        <source>HDR Preset logLum weich</source>
        <translation>Luminance logarithmique (doux)</translation>
    </message>
    <message>
        <source>HDR Preset logLum sehr weich</source>
        <translation>Luminance logarithmique (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum scharf</source>
        <translation>Luminance quadratique (net)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum weich</source>
        <translation>Luminance quadratique (doux)</translation>
    </message>
    <message>
        <source>HDR Preset quadLum sehr weich</source>
        <translation>Luminance quadratique (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset Sat scharf</source>
        <translation>Saturation (net)</translation>
    </message>
    <message>
        <source>HDR Preset Sat weich</source>
        <translation>Saturation (doux)</translation>
    </message>
    <message>
        <source>HDR Preset Sat sehr weich</source>
        <translation>Saturation (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset absDist scharf</source>
        <translation>Distance absolue (net)</translation>
    </message>
    <message>
        <source>HDR Preset absDist normal</source>
        <translation>Distance absolue (normal)</translation>
    </message>
    <message>
        <source>HDR Preset absDist weich</source>
        <translation>Distance absolue (doux)</translation>
    </message>
    <message>
        <source>HDR Preset absDist sehr weich</source>
        <translation>Distance absolue (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset Detail scharf</source>
        <translation>Détail (net)</translation>
    </message>
    <message>
        <source>HDR Preset Detail weich</source>
        <translation>Détail (doux)</translation>
    </message>
    <message>
        <source>HDR Preset Detail sehr weich</source>
        <translation>Détail (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail scharf</source>
        <translation>Détail RVB (net)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail weich</source>
        <translation>Détail RVB (doux)</translation>
    </message>
    <message>
        <source>HDR Preset rgbDetail sehr weich</source>
        <translation>Détail RVB (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist scharf</source>
        <translation>Distance RVB absolue (net)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist normal</source>
        <translation>Distance RVB absolue (normal)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist weich</source>
        <translation>Distance RVB absolue (doux)</translation>
    </message>
    <message>
        <source>HDR Preset RGBabsDist sehr weich</source>
        <translation>Distance RVB absolue (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie scharf</source>
        <translation>Entropie maximale (net)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie normal</source>
        <translation>Entropie maximale (normal)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie weich</source>
        <translation>Entropie maximale (doux)</translation>
    </message>
    <message>
        <source>HDR Preset MaxEntropie sehr weich</source>
        <translation>Entropie maximale (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE scharf</source>
        <translation>Focus stacking MSE (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE weich</source>
        <translation>Focus stacking MSE (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMSE sehr weich</source>
        <translation>Focus stacking MSE (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE scharf</source>
        <translation>Focus stacking MCE (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE weich</source>
        <translation>Focus stacking MCE (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackMCE sehr weich</source>
        <translation>Focus stacking MCE (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE scharf</source>
        <translation>Focus stacking PMSE (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE weich</source>
        <translation>Focus stacking PMSE (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMSE sehr weich</source>
        <translation>Focus stacking PMSE (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE scharf</source>
        <translation>Focus stacking PMCE (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE weich</source>
        <translation>Focus stacking PMCE (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackPMCE sehr weich</source>
        <translation>Focus stacking PMCE (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB scharf</source>
        <translation>Focus stacking RVB (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB weich</source>
        <translation>Focus stacking RVB (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackRGB sehr weich</source>
        <translation>Focus stacking RVB (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar scharf</source>
        <translation>Focus stacking variance (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar weich</source>
        <translation>Focus stacking variance (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackVar sehr weich</source>
        <translation>Focus stacking variance (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin scharf</source>
        <translation>Focus stacking linéaire (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin weich</source>
        <translation>Focus stacking linéaire (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLin sehr weich</source>
        <translation>Focus stacking linéaire (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum scharf</source>
        <translation>Focus stacking luminance (net)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum weich</source>
        <translation>Focus stacking luminance (doux)</translation>
    </message>
    <message>
        <source>HDR Preset FocusStackLum sehr weich</source>
        <translation>Focus stacking luminance (très doux)</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian scharf</source>
        <translation>Suppression des détails (médiane), net</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian normal</source>
        <translation>Suppression des détails (médiane), normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRemoveMedian weich</source>
        <translation>Suppression des détails (médiane), doux</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM scharf</source>
        <translation>Révélation des détails (luminance), net</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM normal</source>
        <translation>Révélation des détails (luminance), normal</translation>
    </message>
    <message>
        <source>HDR Preset DetailRevealLUM weich</source>
        <translation>Révélation des détails (luminance), doux</translation>
    </message>
    <message>
        <source>HDR Presets</source>
        <translation>Préréglages HDR</translation>
    </message>
    <message>
        <source>tooltip HDRPreset Groupbox</source>
        <translation>Choisir un préréglage pour la fusion de la série d&apos;expositions</translation>
    </message>
    <message>
        <source>HDROperatorDockWidget lumora</source>
        <translation>&lt;h3&gt;Algorithmes HDR&lt;/h3&gt;&lt;p&gt;Choisissez le préréglage selon lequel les images de la série d&apos;expositions sont fusionnées en image HDR. La suppression des fantômes élimine les mouvements entre les prises de vue ; la dynamique HDR règle la compression de la plage tonale.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Suppression des fantômes</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Utiliser la MTB locale</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Paysage/ciel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Rues/bâtiments</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Personnes/animaux</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Voitures de sport/feu</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>forte</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation>Taille du dégradé</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>petite</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>grande</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation>Seuil minimal du dégradé</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>Tiefenkarte</source>
        <translation>Carte de profondeur</translation>
    </message>
    <message>
        <source>Depthmap Glättung</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Depthmap Erode</source>
        <translation>Érosion</translation>
    </message>
    <message>
        <source>Depthmap invertieren</source>
        <translation>Inverser la carte de profondeur</translation>
    </message>
    <message>
        <source>HDR-Dynamik</source>
        <translation>Dynamique HDR</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Exporter -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Terminer la retouche et envoyer l&apos;image à Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Exporter -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Terminer la retouche et envoyer l&apos;image à Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Exporter -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Terminer la retouche et envoyer l&apos;image à Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Annuler et revenir sans envoyer d&apos;image</translation>
    </message>
</context>
<context>
    <name>HDROperators.xml</name>
    <message>
        <source>Durchschnitt</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Entropie</source>
        <translation>Entropie</translation>
    </message>
    <message>
        <source>Entrauschung</source>
        <translation>Réduction du bruit</translation>
    </message>
    <message>
        <source>tooltip Entrauschung</source>
        <translation>Réduit le bruit de l’image fusionnée.</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>tooltip Glättung</source>
        <translation>Adoucit les transitions entre les expositions.</translation>
    </message>
    <message>
        <source>Nacht-Tag</source>
        <translation>Nuit–jour</translation>
    </message>
    <message>
        <source>tooltip Nacht-Tag</source>
        <translation>Fait passer le rendu d’une ambiance de nuit à une ambiance de jour.</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nuit</translation>
    </message>
    <message>
        <source>Tag</source>
        <translation>Jour</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>dur</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
</context>
<context>
    <name>HDROptionsWindow</name>
    <message>
        <source>Einstellungen</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>Programm</source>
        <translation>Programme</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportation</translation>
    </message>
    <message>
        <source>Berechnung</source>
        <translation>Calcul</translation>
    </message>
    <message>
        <source>Speicherformate</source>
        <translation>Formats de fichier</translation>
    </message>
    <message>
        <source>Automatiken</source>
        <translation>Automatismes</translation>
    </message>
    <message>
        <source>Standardpfade</source>
        <translation>Dossiers par défaut</translation>
    </message>
    <message>
        <source>Projekte</source>
        <translation>Projets</translation>
    </message>
    <message>
        <source>Belichtungsreihen</source>
        <translation>Séries d&apos;expositions</translation>
    </message>
    <message>
        <source>Einzelbilder</source>
        <translation>Images uniques</translation>
    </message>
    <message>
        <source>Ergebnisbilder</source>
        <translation>Images résultats</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>PATH_PROJECTS</source>
        <translation>Dossier par défaut des projets</translation>
    </message>
    <message>
        <source>PATH_SERIES</source>
        <translation>Dossier par défaut des séries d&apos;expositions</translation>
    </message>
    <message>
        <source>PATH_SINGLE</source>
        <translation>Dossier par défaut des images uniques</translation>
    </message>
    <message>
        <source>PATH_RESULTS</source>
        <translation>Dossier par défaut des images résultats</translation>
    </message>
    <message>
        <source>PATH_PRESETS</source>
        <translation>Dossier par défaut des préréglages</translation>
    </message>
    <message>
        <source>Pfad auswählen</source>
        <translation>Choisir le dossier</translation>
    </message>
    <message>
        <source>Gamma Optionen</source>
        <translation>Options gamma</translation>
    </message>
    <message>
        <source>HDR Gamma-Wert</source>
        <translation>Valeur gamma HDR</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma Wert</source>
        <translation>Valeur gamma des images HDR</translation>
    </message>
    <message>
        <source>Wird nur bei Fließkomma-Bildformaten genutzt.</source>
        <translation>Utilisé uniquement pour les formats d&apos;image à virgule flottante.</translation>
    </message>
    <message>
        <source>HDR-Gamma in der Bildanzeige</source>
        <translation>Gamma HDR dans l&apos;affichage</translation>
    </message>
    <message>
        <source>Tooltip HDR Gamma View</source>
        <translation>Appliquer le gamma HDR à l&apos;affichage</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Anzeigesprache</source>
        <translation>Langue d&apos;affichage</translation>
    </message>
    <message>
        <source>Erfordert einen Neustart des Programms.</source>
        <translation>Nécessite un redémarrage du programme.</translation>
    </message>
    <message>
        <source>Deutsch</source>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>English GB</source>
        <translation>Anglais GB</translation>
    </message>
    <message>
        <source>English US</source>
        <translation>Anglais US</translation>
    </message>
    <message>
        <source>French</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Italian</source>
        <translation>Italien</translation>
    </message>
    <message>
        <source>Espanol</source>
        <translation>Espagnol</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>Japonais</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>Russe</translation>
    </message>
    <message>
        <source>GPU Beschleunigung</source>
        <translation>Accélération GPU</translation>
    </message>
    <message>
        <source>OpenCL verwenden</source>
        <translation>Utiliser OpenCL</translation>
    </message>
    <message>
        <source>OpenCL aktivieren/deaktivieren</source>
        <translation>Activer ou désactiver OpenCL</translation>
    </message>
    <message>
        <source>OpenCL nicht verfügbar</source>
        <translation>OpenCL non disponible</translation>
    </message>
    <message>
        <source>Groupbox ToolTips</source>
        <translation>Infobulles</translation>
    </message>
    <message>
        <source>ToolTips Aktivieren</source>
        <translation>Activer les infobulles</translation>
    </message>
    <message>
        <source>ToolTips aktivieren/deaktivieren</source>
        <translation>Activer ou désactiver les infobulles</translation>
    </message>
    <message>
        <source>Fortschrittsanzeige</source>
        <translation>Affichage de la progression</translation>
    </message>
    <message>
        <source>Fortschrittsbalken:</source>
        <translation>Barre de progression :</translation>
    </message>
    <message>
        <source>tooltip ProgressBar ComboBox</source>
        <translation>Quand la fenêtre de progression apparaît</translation>
    </message>
    <message>
        <source>ProgressBar Nie</source>
        <translation>Jamais</translation>
    </message>
    <message>
        <source>ProgressBar nach 1/2 Sekunden</source>
        <translation>Après une demi-seconde</translation>
    </message>
    <message>
        <source>ProgressBar nach 1 Sekunden</source>
        <translation>Après une seconde</translation>
    </message>
    <message>
        <source>ProgressBar Immer</source>
        <translation>Toujours</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>Stufe</source>
        <translation>Niveau</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>Tooltip Projektkompression</source>
        <translation>Niveau de compression des données de projet</translation>
    </message>
    <message>
        <source>alle Prozessorkerne nutzen</source>
        <translation>utiliser tous les cœurs</translation>
    </message>
    <message>
        <source>Tooltip MultithreadCompressionCheckBox</source>
        <translation>Compresser les données de projet sur tous les cœurs</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annulation</translation>
    </message>
    <message>
        <source>Undo-Speicherung</source>
        <translation>Stockage des annulations</translation>
    </message>
    <message>
        <source>Undo Stufen in Projekten speichern</source>
        <translation>Enregistrer les niveaux d&apos;annulation dans les projets</translation>
    </message>
    <message>
        <source>Tooltip Undo in Projekten speichern</source>
        <translation>Enregistrer les niveaux d&apos;annulation avec le projet</translation>
    </message>
    <message>
        <source>maximale Undo-Stufen</source>
        <translation>niveaux d&apos;annulation max.</translation>
    </message>
    <message>
        <source>tooltip m_pUndoMaxAmount</source>
        <translation>Nombre maximal de points d&apos;annulation</translation>
    </message>
    <message>
        <source>beliebig</source>
        <translation>illimité</translation>
    </message>
    <message>
        <source>minimal freier Speicherplatz</source>
        <translation>espace libre minimal</translation>
    </message>
    <message>
        <source>Tooltip UndoSafetySpeicherplatz</source>
        <translation>Espace disque à garder libre pour les points d&apos;annulation</translation>
    </message>
    <message>
        <source> GB</source>
        <translation> Go</translation>
    </message>
    <message>
        <source>Groupbox Previewgröße</source>
        <translation>Taille de l&apos;aperçu</translation>
    </message>
    <message>
        <source>Previewgröße</source>
        <translation>Taille de l&apos;aperçu</translation>
    </message>
    <message>
        <source>1:1 Pixel</source>
        <translation>Pixels 1:1</translation>
    </message>
    <message>
        <source>schnell</source>
        <translation>rapide</translation>
    </message>
    <message>
        <source>Tooltip 1:1 Pixel</source>
        <translation>Calculer l&apos;aperçu en pleine résolution</translation>
    </message>
    <message>
        <source>Tooltip Schnell</source>
        <translation>Aperçu rapide et réduit</translation>
    </message>
    <message>
        <source>Tooltip HDR Preview Size</source>
        <translation>Taille des aperçus en mégapixels</translation>
    </message>
    <message>
        <source>Megapixel</source>
        <translation>mégapixels</translation>
    </message>
    <message>
        <source>Externe Programme</source>
        <translation>Programmes externes</translation>
    </message>
    <message>
        <source>Exportformat:</source>
        <translation>Format d&apos;exportation :</translation>
    </message>
    <message>
        <source>tooltip Exportformat</source>
        <translation>Format du fichier transmis à un programme externe</translation>
    </message>
    <message>
        <source>TIF 8-Bit (*.tif)</source>
        <translation>TIF 8 bits (*.tif)</translation>
    </message>
    <message>
        <source>Jpeg 8-Bit (*.jpg)</source>
        <translation>JPEG 8 bits (*.jpg)</translation>
    </message>
    <message>
        <source>TIFF 16-Bit (*.tiff)</source>
        <translation>TIFF 16 bits (*.tiff)</translation>
    </message>
    <message>
        <source>Exportdateien im Originalpfad speichern</source>
        <translation>Enregistrer les fichiers exportés dans le dossier d&apos;origine</translation>
    </message>
    <message>
        <source>Tooltip im Originalpfad speichern</source>
        <translation>Enregistrer les fichiers exportés dans le dossier de l&apos;image source</translation>
    </message>
    <message>
        <source>Datei-Prefix:</source>
        <translation>Préfixe :</translation>
    </message>
    <message>
        <source>Prefix eingeben</source>
        <translation>Saisir un préfixe</translation>
    </message>
    <message>
        <source>Datei-Suffix:</source>
        <translation>Suffixe :</translation>
    </message>
    <message>
        <source>Suffix eingeben</source>
        <translation>Saisir un suffixe</translation>
    </message>
    <message>
        <source>Suffix Extend on FileExist</source>
        <translation>Exemple de nom de fichier ; si le fichier existe, la date et l&apos;heure sont ajoutées</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung kann nicht umbenannt werden</source>
        <translation>Cette entrée ne peut pas être renommée</translation>
    </message>
    <message>
        <source>tooltip Externe Anwendung umbenennen</source>
        <translation>Renommer l&apos;entrée</translation>
    </message>
    <message>
        <source>EXTERNAL_EDITOR</source>
        <translation>Programme qui reçoit l&apos;image résultat</translation>
    </message>
    <message>
        <source>Programm auswählen</source>
        <translation>Choisir le programme</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Warnung CalcOptions</source>
        <translation>Une qualité plus élevée allonge le calcul.</translation>
    </message>
    <message>
        <source>Berechnungsqualität</source>
        <translation>Qualité du calcul</translation>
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
        <translation>Qualité du calcul</translation>
    </message>
    <message>
        <source>Superquadrik</source>
        <translation>Superquadrique</translation>
    </message>
    <message>
        <source>m_pSuperquadricSlider</source>
        <translation>Forme du noyau de calcul</translation>
    </message>
    <message>
        <source>m_pQualityLabel</source>
        <translation>Aperçu du noyau de calcul</translation>
    </message>
    <message>
        <source>Abtastrate</source>
        <translation>Taux d&apos;échantillonnage</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>faible</translation>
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
        <translation>extrême</translation>
    </message>
    <message>
        <source>ultimativ</source>
        <translation>ultime</translation>
    </message>
    <message>
        <source>Tooltip Abtastrate low</source>
        <translation>Taux d&apos;échantillonnage du calcul : les niveaux élevés sont plus précis et plus lents</translation>
    </message>
    <message>
        <source>HDR Optionen</source>
        <translation>Options HDR</translation>
    </message>
    <message>
        <source>Glättungsmodus</source>
        <translation>Mode de lissage</translation>
    </message>
    <message>
        <source>m_pBlurModeComboBox</source>
        <translation>Mode de lissage du calcul</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>Bilinear</source>
        <translation>Bilinéaire</translation>
    </message>
    <message>
        <source>Trilinear</source>
        <translation>Trilinéaire</translation>
    </message>
    <message>
        <source>Quadlinear</source>
        <translation>Quadrilinéaire</translation>
    </message>
    <message>
        <source>Belichtungskurve</source>
        <translation>Courbe d&apos;exposition</translation>
    </message>
    <message>
        <source>m_pOptimizeSlider</source>
        <translation>Forme de la courbe d&apos;exposition</translation>
    </message>
    <message>
        <source>m_pOptimizeLabel</source>
        <translation>Aperçu de la courbe d&apos;exposition</translation>
    </message>
    <message>
        <source>Tonemapping Optionen</source>
        <translation>Options de tone mapping</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Itérations</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>maximal</source>
        <translation>maximum</translation>
    </message>
    <message>
        <source>Tooltip Options m_pTM3dRSlider</source>
        <translation>Nombre d&apos;itérations du tone mapping</translation>
    </message>
    <message>
        <source>Luminanzkonvertierung</source>
        <translation>Conversion de luminance</translation>
    </message>
    <message>
        <source>SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Utiliser SCA (adaptation intelligente de l&apos;espace colorimétrique)</translation>
    </message>
    <message>
        <source>Tooltip SCA (Smart Colorspace Adaption) verwenden</source>
        <translation>Adapter automatiquement les poids de luminance à l&apos;espace colorimétrique</translation>
    </message>
    <message>
        <source>Supersampling (erhöhte Berechnungszeit)</source>
        <translation>Suréchantillonnage (calcul plus long)</translation>
    </message>
    <message>
        <source>Tooltip Supersampling</source>
        <translation>Calculer la luminance avec suréchantillonnage</translation>
    </message>
    <message>
        <source>m_pLuminancePresetsComboBox</source>
        <translation>Préréglages des poids de luminance</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Utilisateur</translation>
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
        <translation>Rouge</translation>
    </message>
    <message>
        <source>m_pLuminanceRSlider</source>
        <translation>Poids du rouge</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>m_pLuminanceGSlider</source>
        <translation>Poids du vert</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>m_pLuminanceBSlider</source>
        <translation>Poids du bleu</translation>
    </message>
    <message>
        <source>m_pLuminanceColorLabel</source>
        <translation>Cercle chromatique</translation>
    </message>
    <message>
        <source>m_pLuminanceGrayLabel</source>
        <translation>Cercle chromatique en gris avec les poids actuels</translation>
    </message>
    <message>
        <source>Bereichsschutz und Masken</source>
        <translation>Protection de zones et masques</translation>
    </message>
    <message>
        <source>Modus:</source>
        <translation>Mode :</translation>
    </message>
    <message>
        <source>Tooltip m_pVRMaskComboBox</source>
        <translation>Mode des masques</translation>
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
        <translation>petit fichier</translation>
    </message>
    <message>
        <source>Tooltip jpg qualität</source>
        <translation>Qualité de la compression JPEG</translation>
    </message>
    <message>
        <source>Optimiertes Jpeg</source>
        <translation>JPEG optimisé</translation>
    </message>
    <message>
        <source>Tooltip Jpeg optimize</source>
        <translation>Écrire des tables de Huffman optimisées (fichiers plus petits)</translation>
    </message>
    <message>
        <source>Progressive Jpeg speichern</source>
        <translation>Enregistrer en JPEG progressif</translation>
    </message>
    <message>
        <source>Tooltip Jpeg progressive</source>
        <translation>Enregistrer les fichiers JPEG en mode progressif</translation>
    </message>
    <message>
        <source>Tiff</source>
        <translation>TIFF</translation>
    </message>
    <message>
        <source>Tooltip Fileformat Tif Compression Type</source>
        <translation>Compression utilisée pour les fichiers TIFF</translation>
    </message>
    <message>
        <source>nicht komprimiert</source>
        <translation>non compressé</translation>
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
        <translation>Compression utilisée pour les fichiers PNG</translation>
    </message>
    <message>
        <source>png compress schnell</source>
        <translation>rapide</translation>
    </message>
    <message>
        <source>png compress normal</source>
        <translation>normale</translation>
    </message>
    <message>
        <source>png compress maximal</source>
        <translation>maximale</translation>
    </message>
    <message>
        <source>Interlaced</source>
        <translation>Entrelacé</translation>
    </message>
    <message>
        <source>Tooltip png interlace</source>
        <translation>Enregistrer des fichiers PNG entrelacés</translation>
    </message>
    <message>
        <source>Primäre Anzeige</source>
        <translation>Affichage principal</translation>
    </message>
    <message>
        <source>Erste Bildanzeige:</source>
        <translation>Première image affichée :</translation>
    </message>
    <message>
        <source>Tooltip AutoFirstImage ComboBox</source>
        <translation>Image affichée en premier après la fusion</translation>
    </message>
    <message>
        <source>HDR-Bild</source>
        <translation>Image HDR</translation>
    </message>
    <message>
        <source>Tonemapping/Post-Processing</source>
        <translation>Tone mapping/post-traitement</translation>
    </message>
    <message>
        <source>Post-Processing Automatik Groupbox</source>
        <translation>Post-traitement</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation>Activer l&apos;assistant d&apos;optimisation au démarrage</translation>
    </message>
    <message>
        <source>tooltip Optimierungs-Assistent aktivieren bei Programmstart</source>
        <translation>Activer l&apos;assistant d&apos;optimisation au démarrage du programme</translation>
    </message>
    <message>
        <source>Körnungs-Engine auf Standardwerte zurücksetzen</source>
        <translation>Réinitialiser le moteur de grain</translation>
    </message>
    <message>
        <source>tooltip Körnungs-Engine zurücksetzen</source>
        <translation>Réinitialiser le moteur de grain avec un nouveau projet</translation>
    </message>
    <message>
        <source>VirtualDetail auf Standardwerte zurücksetzen</source>
        <translation>Réinitialiser VirtualDetail</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail zurücksetzen</source>
        <translation>Réinitialiser VirtualDetail avec un nouveau projet</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen</source>
        <translation>Demandes de confirmation</translation>
    </message>
    <message>
        <source>Sicherheitsabfragen immer anzeigen</source>
        <translation>Toujours afficher les demandes de confirmation</translation>
    </message>
    <message>
        <source>Tooltip Sicherheitsabfragen CheckBox</source>
        <translation>Demander avant les actions importantes</translation>
    </message>
    <message>
        <source>Informationsdialoge immer anzeigen</source>
        <translation>Toujours afficher les boîtes d&apos;information</translation>
    </message>
    <message>
        <source>Tooltip Informationsdialoge CheckBox</source>
        <translation>Afficher les boîtes d&apos;information</translation>
    </message>
    <message>
        <source>automatische Undo-Punkte</source>
        <translation>Points d&apos;annulation automatiques</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der RAW-Entwicklung</source>
        <translation>point d&apos;annulation automatique avant le développement RAW</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoRAW CheckBox</source>
        <translation>Créer un point d&apos;annulation avant le développement RAW</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem HDR-Painter</source>
        <translation>point d&apos;annulation automatique avant le peintre HDR</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoHDRpaint CheckBox</source>
        <translation>Créer un point d&apos;annulation avant le peintre HDR</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor der Sensorfehlerkorrektur</source>
        <translation>point d&apos;annulation automatique avant la correction du capteur</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoStencil CheckBox</source>
        <translation>Créer un point d&apos;annulation avant la correction des défauts du capteur</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem selektiven Zeichnen</source>
        <translation>point d&apos;annulation automatique avant la peinture sélective</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoSelectivePaint CheckBox</source>
        <translation>Créer un point d&apos;annulation avant la peinture sélective</translation>
    </message>
    <message>
        <source>automatischen Undo-Punkt vor dem Farbmodul</source>
        <translation>point d&apos;annulation automatique avant le module couleur</translation>
    </message>
    <message>
        <source>Tooltip AutoUndoColorModule CheckBox</source>
        <translation>Créer un point d&apos;annulation avant le module couleur</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Préparation des images</translation>
    </message>
    <message>
        <source>Bildvorbereitung bei Import anzeigen</source>
        <translation>Afficher la préparation des images à l&apos;importation</translation>
    </message>
    <message>
        <source>Tooltip BildvorbereitungImport CheckBox</source>
        <translation>Afficher la préparation des images lors de l&apos;importation</translation>
    </message>
    <message>
        <source>Bildspeicherung</source>
        <translation>Enregistrement des images</translation>
    </message>
    <message>
        <source>Beim Speichern PreviewMode Frage stellen</source>
        <translation>Demander le mode aperçu à l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImagePreviewModeCheckBox CheckBox</source>
        <translation>Demander le mode aperçu avant l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Beim Speichern CropWindow anzeigen</source>
        <translation>Afficher la fenêtre de recadrage à l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Tooltip AutoSaveImageCropWindowCheckBox CheckBox</source>
        <translation>Ouvrir la fenêtre de recadrage avant l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Bilddatenbrowser / Stapelverarbeitung</source>
        <translation>Navigateur d&apos;images / traitement par lots</translation>
    </message>
    <message>
        <source>den Bilddatenbrowser automatisch mit dem zuletzt genutzten Verzeichnis starten</source>
        <translation>ouvrir le navigateur d&apos;images dans le dernier dossier utilisé</translation>
    </message>
    <message>
        <source>Tooltip BatchAutoLoad CheckBox</source>
        <translation>Le navigateur d&apos;images ouvre le dernier dossier utilisé</translation>
    </message>
    <message>
        <source>im Bilddatenbrowser / Stapelverarbeitung &apos;Unterordner einbeziehen&apos;&apos; aktivieren</source>
        <translation>activer « inclure les sous-dossiers » dans le navigateur / traitement par lots</translation>
    </message>
    <message>
        <source>Tooltip BatchRecursive CheckBox</source>
        <translation>Inclure les sous-dossiers dans le navigateur et le traitement par lots</translation>
    </message>
    <message>
        <source>automatisch die Datenextension hinzufügen</source>
        <translation>ajouter automatiquement l&apos;extension</translation>
    </message>
    <message>
        <source>Tooltip AutoAddExtension CheckBox</source>
        <translation>Ajouter automatiquement l&apos;extension à l&apos;enregistrement</translation>
    </message>
    <message>
        <source>Video Einstellungen</source>
        <translation>Réglages vidéo</translation>
    </message>
    <message>
        <source>Video-Einstellungen mit neuem Video zurücksetzen</source>
        <translation>Réinitialiser les réglages vidéo avec une nouvelle vidéo</translation>
    </message>
    <message>
        <source>Tooltip VideoSettingsReset CheckBox</source>
        <translation>Réinitialiser les réglages vidéo avec une nouvelle vidéo</translation>
    </message>
    <message>
        <source>Video Timline reduced</source>
        <translation>Ligne de temps vidéo réduite</translation>
    </message>
    <message>
        <source>Tooltip TimelineReduced CheckBox</source>
        <translation>Ligne de temps vidéo réduite</translation>
    </message>
    <message>
        <source>Einstellungen auf Standardwerte zurücksetzen</source>
        <translation>Rétablir les valeurs par défaut de cette page</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Einstellungen Bestätigen</source>
        <translation>Appliquer les paramètres et fermer</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Einstellungen Abbrechen</source>
        <translation>Abandonner les modifications et fermer</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Einstellungen Übernehmen</source>
        <translation>Appliquer et enregistrer les paramètres</translation>
    </message>
    <message>
        <source>Bildbearbeiter</source>
        <translation>Éditeur d&apos;images</translation>
    </message>
    <message>
        <source>Bildbearbeiter CS6</source>
        <translation>Éditeur d&apos;images CS6</translation>
    </message>
    <message>
        <source>Bildbearbeiter LR4</source>
        <translation>Éditeur d&apos;images LR4</translation>
    </message>
    <message>
        <source>Bildbearbeiter ELE11</source>
        <translation>Éditeur d&apos;images ELE11</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Messagebox Erfordert einen Neustart des Programms.</source>
        <translation>La nouvelle langue sera utilisée après le redémarrage du programme.</translation>
    </message>
    <message>
        <source>Das Abschalten der Sicherheitsabfragen ist gefährlich.</source>
        <translation>Désactiver les demandes de confirmation est dangereux.</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>Nom de fichier</translation>
    </message>
    <message>
        <source>Unzulässiger Export exe Pfad gefunden</source>
        <translation>Ce programme ne peut pas être choisi comme programme externe.</translation>
    </message>
    <message>
        <source>HDROptionsWindow Programm lumora</source>
        <translation>&lt;b&gt;Programme&lt;/b&gt;&lt;p&gt;Dossiers par défaut, langue, accélération GPU et programmes externes.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow ToolTips</source>
        <translation>&lt;p&gt;&lt;b&gt;Infobulles&lt;/b&gt; : activer ou désactiver les infobulles des commandes.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Compression</source>
        <translation>&lt;p&gt;&lt;b&gt;Projets&lt;/b&gt; : compression des données de projet.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Undo</source>
        <translation>&lt;p&gt;&lt;b&gt;Annulation&lt;/b&gt; : nombre de niveaux d&apos;annulation et espace disque libre pour les points d&apos;annulation.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Previewsize</source>
        <translation>&lt;p&gt;&lt;b&gt;Taille de l&apos;aperçu&lt;/b&gt; : taille des aperçus en mégapixels, 1:1 ou rapide.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Berechnung lumora</source>
        <translation>&lt;b&gt;Calcul&lt;/b&gt;&lt;p&gt;Qualité, taux d&apos;échantillonnage et poids de luminance du calcul. Des valeurs plus élevées améliorent le résultat mais prennent plus de temps.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Fileformat</source>
        <translation>&lt;b&gt;Formats de fichier&lt;/b&gt;&lt;p&gt;Réglages pour l&apos;enregistrement des fichiers JPEG, TIFF et PNG.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDROptionsWindow Automatics</source>
        <translation>&lt;b&gt;Automatismes&lt;/b&gt;&lt;p&gt;Choisissez les questions, informations, points d&apos;annulation et réinitialisations que le programme effectue de lui-même.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 5</source>
        <translation>Attention : la densité d&apos;échantillonnage de niveau 5 ralentit fortement le calcul.</translation>
    </message>
    <message>
        <source>Achtung: Abtastdichte Stufe 6</source>
        <translation>Attention : la densité d&apos;échantillonnage de niveau 6 ralentit très fortement le calcul et demande beaucoup de mémoire.</translation>
    </message>
    <message>
        <source>Exportfeld umbenennen</source>
        <translation>Renommer l&apos;entrée d&apos;exportation</translation>
    </message>
    <message>
        <source>Vergeben Sie einen Namen:</source>
        <translation>Saisissez un nom :</translation>
    </message>
</context>
<context>
    <name>HDRPositionPicker</name>
    <message>
        <source>Pipette</source>
        <translation>Prélever une couleur dans l'aperçu</translation>
    </message>
    <message>
        <source>tooltip Position Picker Position Pick Button</source>
        <translation>Choisir une position dans l'aperçu</translation>
    </message>
    <message>
        <source>eSplGradation custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>eSplGradation linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>eSplGradation over exposed</source>
        <translation>Surexposé</translation>
    </message>
    <message>
        <source>eSplGradation under exposed</source>
        <translation>Sous-exposé</translation>
    </message>
    <message>
        <source>eSplGradation compress</source>
        <translation>Compresser</translation>
    </message>
    <message>
        <source>eSplGradation expand</source>
        <translation>Étendre</translation>
    </message>
    <message>
        <source>eSplGradation compress intense</source>
        <translation>Compresser fortement</translation>
    </message>
    <message>
        <source>eSplGradation overexpand</source>
        <translation>Surétendre</translation>
    </message>
    <message>
        <source>eSplGradation bright light</source>
        <translation>Lumière vive</translation>
    </message>
    <message>
        <source>eSplGradation deep shadow</source>
        <translation>Ombres profondes</translation>
    </message>
    <message>
        <source>eSplGradation Artwork</source>
        <translation>Œuvre d&apos;art</translation>
    </message>
    <message>
        <source>eSplGradation inverted</source>
        <translation>Inversé</translation>
    </message>
    <message>
        <source>eSplEffect custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>eSplEffect flat</source>
        <translation>Uniforme</translation>
    </message>
    <message>
        <source>eSplEffect lights</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <source>eSplEffect midtones</source>
        <translation>Tons moyens</translation>
    </message>
    <message>
        <source>eSplEffect shadows</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>eSplEffect extremes</source>
        <translation>Extrêmes</translation>
    </message>
    <message>
        <source>eSplEffect constant low</source>
        <translation>Décroissance constante</translation>
    </message>
    <message>
        <source>eSplEffect cut extremes</source>
        <translation>Couper les extrêmes</translation>
    </message>
    <message>
        <source>eSplEffect protect light</source>
        <translation>Protéger les hautes lumières</translation>
    </message>
    <message>
        <source>eSplEffect protect shadow</source>
        <translation>Protéger les ombres</translation>
    </message>
    <message>
        <source>eSplEffect protect light&amp;shadow</source>
        <translation>Protéger lumière&amp;ombre</translation>
    </message>
    <message>
        <source>eSplEffect centered</source>
        <translation>Centré</translation>
    </message>
    <message>
        <source>tooltip SplineToClipboard</source>
        <translation>Copier la courbe dans le presse-papiers</translation>
    </message>
    <message>
        <source>tooltip SplineFromClipboard</source>
        <translation>Coller la courbe depuis le presse-papiers</translation>
    </message>
    <message>
        <source>tooltip HorMirror Button</source>
        <translation>Inverser la courbe de gauche à droite</translation>
    </message>
    <message>
        <source>tooltip VerMirror Button</source>
        <translation>Inverser la courbe de haut en bas</translation>
    </message>
    <message>
        <source>tooltip SaveSpline</source>
        <translation>Enregistrer la courbe dans un fichier</translation>
    </message>
    <message>
        <source>tooltip LoadSpline</source>
        <translation>Charger une courbe depuis un fichier</translation>
    </message>
    <message>
        <source>Kurvendatei speichern</source>
        <translation>Enregistrer le fichier de courbe</translation>
    </message>
    <message>
        <source>Kurvendatei einladen</source>
        <translation>Charger un fichier de courbe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Die Kurvendatei &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>Le fichier de courbe « %1 » n&apos;a pas pu être écrit.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; enthält keine lesbare Kurve.</source>
        <translation>Le fichier « %1 » ne contient aucune courbe lisible.</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessingDockWidget</name>
    <message>
        <source>Optimierungen einschalten?</source>
        <translation>Activer les optimisations ?</translation>
    </message>
    <message>
        <source>Für einen guten Vergleich der Voreinstellungen des Optimierungs-Assistenten sollten die Tonwert- sowie die Klarheitsoptimierung aktiv sein. Wollen Sie diese Optimierungen aktivieren?</source>
        <translation>Pour bien comparer les préréglages de l&apos;assistant d&apos;optimisation, les optimisations de la tonalité et de la clarté devraient être actives. Voulez-vous activer ces optimisations ?</translation>
    </message>
    <message>
        <source>Alle Trends löschen?</source>
        <translation>Supprimer toutes les tendances ?</translation>
    </message>
    <message>
        <source>Sollen alle Trends gelöscht werden?</source>
        <translation>Faut-il supprimer toutes les tendances ?</translation>
    </message>
    <message>
        <source>Tooltip LayerMode Browser Button</source>
        <translation>Comparer tous les modes de calque sur l'image et en choisir un</translation>
    </message>
    <message>
        <source>Tooltip LayerEffekt SpinBox</source>
        <translation>Opacité de l'effet</translation>
    </message>
    <message>
        <source>Tooltip GeometryButton Select</source>
        <translation>Modifier les zones où l'effet s'applique</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonCopy Select</source>
        <translation>Copier les zones</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPaste Select</source>
        <translation>Coller les zones copiées</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonPreset Select</source>
        <translation>Choisir un dégradé prédéfini</translation>
    </message>
    <message>
        <source>Tooltip GeometryButtonClear Select</source>
        <translation>Supprimer toutes les zones</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Texture Select</source>
        <translation>Choisir une texture</translation>
    </message>
    <message>
        <source>Tooltip SliderButton Realtime Preview</source>
        <translation>Faire défiler le curseur en temps réel</translation>
    </message>
    <message>
        <source>Blendmode Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Blendmode Aufhellen</source>
        <translation>Éclaircir</translation>
    </message>
    <message>
        <source>Blendmode Abdunkeln</source>
        <translation>Obscurcir</translation>
    </message>
    <message>
        <source>Blendmode Durchschnitt</source>
        <translation>Moyenne</translation>
    </message>
    <message>
        <source>Blendmode Addieren</source>
        <translation>Addition</translation>
    </message>
    <message>
        <source>Blendmode begrenzt Addieren</source>
        <translation>Addition limitée</translation>
    </message>
    <message>
        <source>Blendmode Differenz Addieren</source>
        <translation>Ajouter la différence</translation>
    </message>
    <message>
        <source>Blendmode Multiplizieren</source>
        <translation>Produit</translation>
    </message>
    <message>
        <source>Blendmode Länge</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>Blendmode Doppelte Stärke</source>
        <translation>Double intensité</translation>
    </message>
    <message>
        <source>Blendmode Kubisch</source>
        <translation>Cubique</translation>
    </message>
    <message>
        <source>Blendmode Euklidisch</source>
        <translation>Euclidien</translation>
    </message>
    <message>
        <source>Blendmode Überblenden</source>
        <translation>Incrustation</translation>
    </message>
    <message>
        <source>Blendmode Differenz</source>
        <translation>Différence</translation>
    </message>
    <message>
        <source>Blendmode Negation</source>
        <translation>Négation</translation>
    </message>
    <message>
        <source>Blendmode Ausschluss</source>
        <translation>Exclusion</translation>
    </message>
    <message>
        <source>Blendmode Invers Addieren</source>
        <translation>Addition inverse</translation>
    </message>
    <message>
        <source>Blendmode Negativ Multiplizieren</source>
        <translation>Produit négatif</translation>
    </message>
    <message>
        <source>Blendmode Weiches Licht</source>
        <translation>Lumière tamisée</translation>
    </message>
    <message>
        <source>Blendmode Hartes Licht</source>
        <translation>Lumière crue</translation>
    </message>
    <message>
        <source>Blendmode Lineares Licht</source>
        <translation>Lumière linéaire</translation>
    </message>
    <message>
        <source>Blendmode Strahlendes Licht</source>
        <translation>Lumière vive</translation>
    </message>
    <message>
        <source>Blendmode Lichtpunkt</source>
        <translation>Lumière ponctuelle</translation>
    </message>
    <message>
        <source>Blendmode Farbig abwedeln</source>
        <translation>Densité couleur -</translation>
    </message>
    <message>
        <source>Blendmode Farbig nachbelichten</source>
        <translation>Densité couleur +</translation>
    </message>
    <message>
        <source>Blendmode Linear abwedeln</source>
        <translation>Densité linéaire -</translation>
    </message>
    <message>
        <source>Blendmode Linear nachbelichten</source>
        <translation>Densité linéaire +</translation>
    </message>
    <message>
        <source>Blendmode Reflektieren</source>
        <translation>Réflexion</translation>
    </message>
    <message>
        <source>Blendmode Leuchten</source>
        <translation>Lueur</translation>
    </message>
    <message>
        <source>Blendmode Farbe expandieren</source>
        <translation>Étendre la couleur</translation>
    </message>
    <message>
        <source>Blendmode Farbe komprimieren</source>
        <translation>Comprimer la couleur</translation>
    </message>
    <message>
        <source>Blendmode Harte Mischung</source>
        <translation>Mélange maximal</translation>
    </message>
    <message>
        <source>Blendmode Quadratische Division</source>
        <translation>Division quadratique</translation>
    </message>
    <message>
        <source>Blendmode Phoenix</source>
        <translation>Phénix</translation>
    </message>
    <message>
        <source>Blendmode Division</source>
        <translation>Division</translation>
    </message>
    <message>
        <source>Blendmode tiefe Schatten</source>
        <translation>Ombres profondes</translation>
    </message>
    <message>
        <source>Blendmode Schatten dominieren</source>
        <translation>Ombres dominantes</translation>
    </message>
    <message>
        <source>Blendmode Schatten/Midtone dominieren</source>
        <translation>Ombres et tons moyens dominants</translation>
    </message>
    <message>
        <source>Blendmode Mitteltöne dominieren</source>
        <translation>Tons moyens dominants</translation>
    </message>
    <message>
        <source>Blendmode Midtone/Lichter dominieren</source>
        <translation>Tons moyens et hautes lumières dominants</translation>
    </message>
    <message>
        <source>Blendmode Lichter dominieren</source>
        <translation>Hautes lumières dominantes</translation>
    </message>
    <message>
        <source>Blendmode helle Lichter</source>
        <translation>Hautes lumières claires</translation>
    </message>
    <message>
        <source>Blendmode Graustufen dominieren</source>
        <translation>Niveaux de gris dominants</translation>
    </message>
    <message>
        <source>Blendmode Farben dominieren</source>
        <translation>Couleurs dominantes</translation>
    </message>
    <message>
        <source>Blendmode Rotkanal</source>
        <translation>Canal rouge</translation>
    </message>
    <message>
        <source>Blendmode Grünkanal</source>
        <translation>Canal vert</translation>
    </message>
    <message>
        <source>Blendmode Blaukanal</source>
        <translation>Canal bleu</translation>
    </message>
    <message>
        <source>Blendmode kein Rotkanal</source>
        <translation>Sans canal rouge</translation>
    </message>
    <message>
        <source>Blendmode kein Grünkanal</source>
        <translation>Sans canal vert</translation>
    </message>
    <message>
        <source>Blendmode kein Blaukanal</source>
        <translation>Sans canal bleu</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbton</source>
        <translation>HSV teinte</translation>
    </message>
    <message>
        <source>Blendmode HSV Sättigung</source>
        <translation>HSV saturation</translation>
    </message>
    <message>
        <source>Blendmode HSV Farbe</source>
        <translation>HSV couleur</translation>
    </message>
    <message>
        <source>Blendmode HSV Luminanz</source>
        <translation>HSV luminance</translation>
    </message>
    <message>
        <source>Blendmode HSV Geometrisch</source>
        <translation>HSV géométrique</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Luminanz</source>
        <translation>HSV luminance minimale</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Luminanz</source>
        <translation>HSV luminance maximale</translation>
    </message>
    <message>
        <source>Blendmode HSV Minimum Farbe</source>
        <translation>HSV couleur minimale</translation>
    </message>
    <message>
        <source>Blendmode HSV Maximum Farbe</source>
        <translation>HSV couleur maximale</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbton</source>
        <translation>HSL teinte</translation>
    </message>
    <message>
        <source>Blendmode HSL Sättigung</source>
        <translation>HSL saturation</translation>
    </message>
    <message>
        <source>Blendmode HSL Farbe</source>
        <translation>HSL couleur</translation>
    </message>
    <message>
        <source>Blendmode HSL Luminanz</source>
        <translation>HSL luminance</translation>
    </message>
    <message>
        <source>Blendmode HSL Geometrisch</source>
        <translation>HSL géométrique</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Luminanz</source>
        <translation>HSL luminance minimale</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Luminanz</source>
        <translation>HSL luminance maximale</translation>
    </message>
    <message>
        <source>Blendmode HSL Minimum Farbe</source>
        <translation>HSL couleur minimale</translation>
    </message>
    <message>
        <source>Blendmode HSL Maximum Farbe</source>
        <translation>HSL couleur maximale</translation>
    </message>
    <message>
        <source>Blendmode Neutralgrau erhalten</source>
        <translation>Conserver le gris neutre</translation>
    </message>
    <message>
        <source>Blendmode Luminanzdifferenz begrenzen</source>
        <translation>Limiter la différence de luminance</translation>
    </message>
    <message>
        <source>Blendmode Sättigungsdifferenz begrenzen</source>
        <translation>Limiter la différence de saturation</translation>
    </message>
    <message>
        <source>Blendmode RGB Differenz begrenzen</source>
        <translation>Limiter la différence RVB</translation>
    </message>
    <message>
        <source>Blendmode Rot Differenz begrenzen</source>
        <translation>Limiter la différence de rouge</translation>
    </message>
    <message>
        <source>Blendmode Grün Differenz begrenzen</source>
        <translation>Limiter la différence de vert</translation>
    </message>
    <message>
        <source>Blendmode Blau Differenz begrenzen</source>
        <translation>Limiter la différence de bleu</translation>
    </message>
    <message>
        <source>Blendmode Warme Töne schützen</source>
        <translation>Protéger les tons chauds</translation>
    </message>
    <message>
        <source>Blendmode Nur warme Töne</source>
        <translation>Tons chauds seulement</translation>
    </message>
    <message>
        <source>Blendmode Kühle Töne schützen</source>
        <translation>Protéger les tons froids</translation>
    </message>
    <message>
        <source>Blendmode Nur Kühle Töne</source>
        <translation>Tons froids seulement</translation>
    </message>
    <message>
        <source>Blendmode Organisches Grün schützen</source>
        <translation>Protéger le vert organique</translation>
    </message>
    <message>
        <source>Blendmode Nur Organisches Grün</source>
        <translation>Vert organique seulement</translation>
    </message>
    <message>
        <source>normal</source>
        <translation>normal</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>actif</translation>
    </message>
    <message>
        <source>nicht verfügbar</source>
        <translation>non disponible</translation>
    </message>
    <message>
        <source>optimale Entrauschung</source>
        <translation>réduction du bruit optimale</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Optimal</source>
        <translation>Mesurer et réduire le bruit automatiquement.</translation>
    </message>
    <message>
        <source>schwächer</source>
        <translation>plus faible</translation>
    </message>
    <message>
        <source>stärker</source>
        <translation>plus fort</translation>
    </message>
    <message>
        <source>tooltip Entrauschen Slider</source>
        <translation>Correction de la réduction du bruit automatique.</translation>
    </message>
    <message>
        <source>optimaler Tonwert</source>
        <translation>tonalité optimale</translation>
    </message>
    <message>
        <source>tooltip Gamma Optimal</source>
        <translation>Ajuster automatiquement la luminosité et la plage tonale.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>tooltip Gamma Slider</source>
        <translation>Correction de la tonalité automatique.</translation>
    </message>
    <message>
        <source>optimale Klarheit</source>
        <translation>clarté optimale</translation>
    </message>
    <message>
        <source>tooltip Klarheit Optimal</source>
        <translation>Renforcer automatiquement le contraste local.</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>tooltip Klarheit Slider</source>
        <translation>Correction de la clarté automatique.</translation>
    </message>
    <message>
        <source>optimale Dynamik</source>
        <translation>dynamique des couleurs optimale</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Optimal</source>
        <translation>Ajuster automatiquement la dynamique des couleurs.</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>tooltip Farbdynamik Slider</source>
        <translation>Correction de la dynamique des couleurs automatique.</translation>
    </message>
    <message>
        <source>optimale Schärfe</source>
        <translation>netteté optimale</translation>
    </message>
    <message>
        <source>tooltip Schärfen Optimal</source>
        <translation>Accentuer la netteté de l&apos;image automatiquement.</translation>
    </message>
    <message>
        <source>tooltip Schärfen Slider</source>
        <translation>Correction de la netteté automatique.</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich</source>
        <translation>Type d&apos;optimisation : naturel</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich kühl</source>
        <translation>Type d&apos;optimisation : naturel froid</translation>
    </message>
    <message>
        <source>Optimierungstyp: natürlich warm</source>
        <translation>Type d&apos;optimisation : naturel chaud</translation>
    </message>
    <message>
        <source>Optimierungstyp: weich</source>
        <translation>Type d&apos;optimisation : doux</translation>
    </message>
    <message>
        <source>Optimierungstyp: fein</source>
        <translation>Type d&apos;optimisation : fin</translation>
    </message>
    <message>
        <source>Optimierungstyp: brillant</source>
        <translation>Type d&apos;optimisation : brillant</translation>
    </message>
    <message>
        <source>Optimierungstyp: intensiv</source>
        <translation>Type d&apos;optimisation : intense</translation>
    </message>
    <message>
        <source>Optimierungstyp: gedeckte Farben</source>
        <translation>Type d&apos;optimisation : couleurs sourdes</translation>
    </message>
    <message>
        <source>Optimierungstyp: Farbenfroh</source>
        <translation>Type d&apos;optimisation : coloré</translation>
    </message>
    <message>
        <source>Optimierungstyp: High Key</source>
        <translation>Type d&apos;optimisation : high key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key</source>
        <translation>Type d&apos;optimisation : low key</translation>
    </message>
    <message>
        <source>Optimierungstyp: Low Key Farbenfroh</source>
        <translation>Type d&apos;optimisation : low key coloré</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent</source>
        <translation>Assistant d&apos;optimisation</translation>
    </message>
    <message>
        <source>Tooltip OptimizerVarianten Browser Button</source>
        <translation>Affiche l&apos;image avec chaque type d&apos;optimisation pour comparer.</translation>
    </message>
    <message>
        <source>Tooltip OptimizeType Combobox</source>
        <translation>Type d&apos;optimisation : détermine comment la tonalité, la clarté et la dynamique des couleurs sont ajustées.</translation>
    </message>
    <message>
        <source>Tooltip Optimizer Reset</source>
        <translation>Effacer toutes les corrections apprises par l&apos;assistant d&apos;optimisation.</translation>
    </message>
    <message>
        <source>Alle aktivieren</source>
        <translation>Tout activer</translation>
    </message>
    <message>
        <source>tooltip Optimize Alle aktivieren</source>
        <translation>Activer toutes les optimisations.</translation>
    </message>
    <message>
        <source>Alle abschalten</source>
        <translation>Tout désactiver</translation>
    </message>
    <message>
        <source>tooltip Optimize Alles abschalten</source>
        <translation>Désactiver toutes les optimisations.</translation>
    </message>
    <message>
        <source>Deckkraft</source>
        <translation>Opacité</translation>
    </message>
    <message>
        <source>tooltip OptimizerOpacity Slider</source>
        <translation>Intensité avec laquelle les optimisations agissent sur l&apos;image.</translation>
    </message>
    <message>
        <source>Optimizer: Bereiche schützen</source>
        <translation>Protéger des zones</translation>
    </message>
    <message>
        <source>Tooltip OptimizeProtect Combobox</source>
        <translation>Zones de l&apos;image que les optimisations laissent inchangées.</translation>
    </message>
    <message>
        <source>ShProt: None</source>
        <translation>Aucune protection</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne leicht schützen</source>
        <translation>Protéger : tons chair légèrement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne schützen</source>
        <translation>Protéger : tons chair</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne intensiv schützen</source>
        <translation>Protéger : tons chair intensément</translation>
    </message>
    <message>
        <source>ShProt: nur Hauttöne zulassen</source>
        <translation>Autoriser uniquement : tons chair</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel leicht schützen</source>
        <translation>Protéger : ciel bleu légèrement</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel schützen</source>
        <translation>Protéger : ciel bleu</translation>
    </message>
    <message>
        <source>ShProt: Blauen Himmel intensiv schützen</source>
        <translation>Protéger : ciel bleu intensément</translation>
    </message>
    <message>
        <source>ShProt: nur blauen Himmel zulassen</source>
        <translation>Autoriser uniquement : ciel bleu</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün leicht schützen</source>
        <translation>Protéger : vert organique légèrement</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün schützen</source>
        <translation>Protéger : vert organique</translation>
    </message>
    <message>
        <source>ShProt: Organisches Grün intensiv schützen</source>
        <translation>Protéger : vert organique intensément</translation>
    </message>
    <message>
        <source>ShProt: nur organisches Grün zulassen</source>
        <translation>Autoriser uniquement : vert organique</translation>
    </message>
    <message>
        <source>ShProt: 25% Glatte B. minimal</source>
        <translation>25 % zones lisses, minimal</translation>
    </message>
    <message>
        <source>ShProt: 50% Glatte B. minimal</source>
        <translation>50 % zones lisses, minimal</translation>
    </message>
    <message>
        <source>ShProt: 75% Glatte B. minimal</source>
        <translation>75 % zones lisses, minimal</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche minimal schützen</source>
        <translation>Protéger : zones lisses au minimum</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche leicht schützen</source>
        <translation>Protéger : zones lisses légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche schützen</source>
        <translation>Protéger : zones lisses</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche stark schützen</source>
        <translation>Protéger : zones lisses fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche intensiv schützen</source>
        <translation>Protéger : zones lisses intensément</translation>
    </message>
    <message>
        <source>ShProt: Details leicht schützen</source>
        <translation>Protéger : détails légèrement</translation>
    </message>
    <message>
        <source>ShProt: Details schützen</source>
        <translation>Protéger : détails</translation>
    </message>
    <message>
        <source>ShProt: Details stark schützen</source>
        <translation>Protéger : détails fortement</translation>
    </message>
    <message>
        <source>ShProt: Farben leicht schützen</source>
        <translation>Protéger : couleurs légèrement</translation>
    </message>
    <message>
        <source>ShProt: Farben schützen</source>
        <translation>Protéger : couleurs</translation>
    </message>
    <message>
        <source>ShProt: Farben intensiv schützen</source>
        <translation>Protéger : couleurs intensément</translation>
    </message>
    <message>
        <source>ShProt: Grautöne leicht schützen</source>
        <translation>Protéger : tons gris légèrement</translation>
    </message>
    <message>
        <source>ShProt: Grautöne schützen</source>
        <translation>Protéger : tons gris</translation>
    </message>
    <message>
        <source>ShProt: Grautöne intensiv schützen</source>
        <translation>Protéger : tons gris intensément</translation>
    </message>
    <message>
        <source>ShProt: Schatten schützen</source>
        <translation>Protéger : ombres</translation>
    </message>
    <message>
        <source>ShProt: Mitteltöne schützen</source>
        <translation>Protéger : tons moyens</translation>
    </message>
    <message>
        <source>ShProt: Lichter schützen</source>
        <translation>Protéger : hautes lumières</translation>
    </message>
    <message>
        <source>ShProt: Schatten + Lichter schützen</source>
        <translation>Protéger : ombres + hautes lumières</translation>
    </message>
    <message>
        <source>ShProt: Zentrum leicht schützen</source>
        <translation>Protéger : centre légèrement</translation>
    </message>
    <message>
        <source>ShProt: Zentrum schützen</source>
        <translation>Protéger : centre</translation>
    </message>
    <message>
        <source>ShProt: Zentrum intensiv schützen</source>
        <translation>Protéger : centre intensément</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche leicht schützen</source>
        <translation>Protéger : bords légèrement</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche schützen</source>
        <translation>Protéger : bords</translation>
    </message>
    <message>
        <source>ShProt: Randbereiche intensiv schützen</source>
        <translation>Protéger : bords intensément</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand leicht schützen</source>
        <translation>Protéger : bord supérieur légèrement</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand schützen</source>
        <translation>Protéger : bord supérieur</translation>
    </message>
    <message>
        <source>ShProt: Oberen Bildrand intensiv schützen</source>
        <translation>Protéger : bord supérieur intensément</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand leicht schützen</source>
        <translation>Protéger : bord inférieur légèrement</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand schützen</source>
        <translation>Protéger : bord inférieur</translation>
    </message>
    <message>
        <source>ShProt: Unteren Bildrand intensiv schützen</source>
        <translation>Protéger : bord inférieur intensément</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand leicht schützen</source>
        <translation>Protéger : bord gauche légèrement</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand schützen</source>
        <translation>Protéger : bord gauche</translation>
    </message>
    <message>
        <source>ShProt: Linken Bildrand intensiv schützen</source>
        <translation>Protéger : bord gauche intensément</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand leicht schützen</source>
        <translation>Protéger : bord droit légèrement</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand schützen</source>
        <translation>Protéger : bord droit</translation>
    </message>
    <message>
        <source>ShProt: Rechten Bildrand intensiv schützen</source>
        <translation>Protéger : bord droit intensément</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne leicht schützen</source>
        <translation>Protéger : zones lisses + tons chair légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne schützen</source>
        <translation>Protéger : zones lisses + tons chair</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Hauttöne stark schützen</source>
        <translation>Protéger : zones lisses + tons chair fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau leicht schützen</source>
        <translation>Protéger : zones lisses + bleu ciel légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau schützen</source>
        <translation>Protéger : zones lisses + bleu ciel</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Himmelblau stark schützen</source>
        <translation>Protéger : zones lisses + bleu ciel fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün leicht schützen</source>
        <translation>Protéger : zones lisses + vert organique légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün schützen</source>
        <translation>Protéger : zones lisses + vert organique</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Organisches Grün stark schützen</source>
        <translation>Protéger : zones lisses + vert organique fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum leicht schützen</source>
        <translation>Protéger : zones lisses + centre légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum schützen</source>
        <translation>Protéger : zones lisses + centre</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Zentrum stark schützen</source>
        <translation>Protéger : zones lisses + centre fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche leicht schützen</source>
        <translation>Protéger : zones lisses + bords légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche schützen</source>
        <translation>Protéger : zones lisses + bords</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Randbereiche stark schützen</source>
        <translation>Protéger : zones lisses + bords fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten leicht schützen</source>
        <translation>Protéger : zones lisses + ombres légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten schützen</source>
        <translation>Protéger : zones lisses + ombres</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Schatten stark schützen</source>
        <translation>Protéger : zones lisses + ombres fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter leicht schützen</source>
        <translation>Protéger : zones lisses + hautes lumières légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter schützen</source>
        <translation>Protéger : zones lisses + hautes lumières</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Lichter stark schützen</source>
        <translation>Protéger : zones lisses + hautes lumières fortement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details leicht schützen</source>
        <translation>Protéger : zones lisses + détails légèrement</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details schützen</source>
        <translation>Protéger : zones lisses + détails</translation>
    </message>
    <message>
        <source>ShProt: Glatte Bereiche + Details stark schützen</source>
        <translation>Protéger : zones lisses + détails fortement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau leicht schützen</source>
        <translation>Protéger : tons chair + bleu ciel légèrement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau schützen</source>
        <translation>Protéger : tons chair + bleu ciel</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Himmelblau stark schützen</source>
        <translation>Protéger : tons chair + bleu ciel fortement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün leicht schützen</source>
        <translation>Protéger : tons chair + vert organique légèrement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün schützen</source>
        <translation>Protéger : tons chair + vert organique</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Organisches Grün stark schützen</source>
        <translation>Protéger : tons chair + vert organique fortement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum leicht schützen</source>
        <translation>Protéger : tons chair + centre légèrement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum schützen</source>
        <translation>Protéger : tons chair + centre</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Zentrum stark schützen</source>
        <translation>Protéger : tons chair + centre fortement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche leicht schützen</source>
        <translation>Protéger : tons chair + bords légèrement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche schützen</source>
        <translation>Protéger : tons chair + bords</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Randbereiche stark schützen</source>
        <translation>Protéger : tons chair + bords fortement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten leicht schützen</source>
        <translation>Protéger : tons chair + ombres légèrement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten schützen</source>
        <translation>Protéger : tons chair + ombres</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Schatten stark schützen</source>
        <translation>Protéger : tons chair + ombres fortement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter leicht schützen</source>
        <translation>Protéger : tons chair + hautes lumières légèrement</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter schützen</source>
        <translation>Protéger : tons chair + hautes lumières</translation>
    </message>
    <message>
        <source>ShProt: Hauttöne + Lichter stark schützen</source>
        <translation>Protéger : tons chair + hautes lumières fortement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün leicht schützen</source>
        <translation>Protéger : bleu ciel + vert organique légèrement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün schützen</source>
        <translation>Protéger : bleu ciel + vert organique</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Organisches Grün stark schützen</source>
        <translation>Protéger : bleu ciel + vert organique fortement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten leicht schützen</source>
        <translation>Protéger : bleu ciel + ombres légèrement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten schützen</source>
        <translation>Protéger : bleu ciel + ombres</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Schatten stark schützen</source>
        <translation>Protéger : bleu ciel + ombres fortement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter leicht schützen</source>
        <translation>Protéger : bleu ciel + hautes lumières légèrement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter schützen</source>
        <translation>Protéger : bleu ciel + hautes lumières</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Lichter stark schützen</source>
        <translation>Protéger : bleu ciel + hautes lumières fortement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details leicht schützen</source>
        <translation>Protéger : bleu ciel + détails légèrement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details schützen</source>
        <translation>Protéger : bleu ciel + détails</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Details stark schützen</source>
        <translation>Protéger : bleu ciel + détails fortement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben leicht schützen</source>
        <translation>Protéger : bleu ciel + haut légèrement</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben schützen</source>
        <translation>Protéger : bleu ciel + haut</translation>
    </message>
    <message>
        <source>ShProt: Himmelblau + Oben stark schützen</source>
        <translation>Protéger : bleu ciel + haut fortement</translation>
    </message>
    <message>
        <source>LUT not loadable headline</source>
        <translation>Impossible de charger la LUT</translation>
    </message>
    <message>
        <source>LUT message not loadable text</source>
        <translation>Le fichier LUT ne peut pas être chargé.</translation>
    </message>
    <message>
        <source>LUT message lut file loaded: %1</source>
        <translation>Fichier LUT : %1</translation>
    </message>
    <message>
        <source>LUT message size found: %1</source>
        <translation>Taille trouvée : %1</translation>
    </message>
    <message>
        <source>LUT message allowed from 2 to %1</source>
        <translation>Les tailles de 2 à %1 sont autorisées.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>360 Grad Panorama mode</source>
        <translation>Panorama 360°</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung</source>
        <translation>Activation de la lumière ambiante</translation>
    </message>
    <message>
        <source>Ambient Light Aktivierung Text</source>
        <translation>La lumière ambiante n&apos;agit qu&apos;avec au moins un calque de masque actif des réglages locaux. Veuillez créer un masque dans les réglages locaux.</translation>
    </message>
    <message>
        <source>Ambient Light: Homogen</source>
        <translation>Lumière ambiante : homogène</translation>
    </message>
    <message>
        <source>Ambient Light: Inaktiv</source>
        <translation>Lumière ambiante : inactive</translation>
    </message>
    <message>
        <source>Ambient Light: Konturiert</source>
        <translation>Lumière ambiante : contourée</translation>
    </message>
    <message>
        <source>Belichtungsfilter</source>
        <translation>Filtres d&apos;exposition</translation>
    </message>
    <message>
        <source>ColorModule Title</source>
        <translation>Module couleur</translation>
    </message>
    <message>
        <source>ColorModule öffnen</source>
        <translation>Ouvrir le module couleur</translation>
    </message>
    <message>
        <source>Experte</source>
        <translation>Expert</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Filtres de couleur</translation>
    </message>
    <message>
        <source>Farbtonung aktiv</source>
        <translation>Virage couleur actif</translation>
    </message>
    <message>
        <source>Finalisieren</source>
        <translation>Finaliser</translation>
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
        <translation>Focus peaking actif</translation>
    </message>
    <message>
        <source>Fotofilm aktiv</source>
        <translation>Type de film actif</translation>
    </message>
    <message>
        <source>Fraktales Korn aktiv</source>
        <translation>Grain fractal actif</translation>
    </message>
    <message>
        <source>Geometriefilter</source>
        <translation>Filtres de géométrie</translation>
    </message>
    <message>
        <source>Glättungsfilter</source>
        <translation>Filtres de lissage</translation>
    </message>
    <message>
        <source>HSL Blend: HSL Belichtung</source>
        <translation>Fusion HSL : exposition HSL</translation>
    </message>
    <message>
        <source>HSL Blend: HSV Belichtung</source>
        <translation>Fusion HSL : exposition HSV</translation>
    </message>
    <message>
        <source>HSL Blend: Luma</source>
        <translation>Fusion HSL : luma</translation>
    </message>
    <message>
        <source>HSL Blend: RGB gleichmäßig</source>
        <translation>Fusion HSL : RVB uniforme</translation>
    </message>
    <message>
        <source>Informations-Assistent</source>
        <translation>Assistant d&apos;information</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Kantenfilter</source>
        <translation>Filtres de contours</translation>
    </message>
    <message>
        <source>Korrekturfenster Öffnen</source>
        <translation>Ouvrir la fenêtre de correction</translation>
    </message>
    <message>
        <source>Kratzer/Sensorverunreinigungen</source>
        <translation>Rayures/poussières du capteur</translation>
    </message>
    <message>
        <source>LUT aktiv</source>
        <translation>LUT active</translation>
    </message>
    <message>
        <source>Lokale Anpassungen öffnen</source>
        <translation>Ouvrir les réglages locaux</translation>
    </message>
    <message>
        <source>Luminanz-Blending</source>
        <translation>Fusion de luminance</translation>
    </message>
    <message>
        <source>Masken Filter</source>
        <translation>Filtres de masque</translation>
    </message>
    <message>
        <source>Natürliches Korn aktiv</source>
        <translation>Grain naturel actif</translation>
    </message>
    <message>
        <source>Optimierungs-Assistent aktiv</source>
        <translation>Assistant d&apos;optimisation actif</translation>
    </message>
    <message>
        <source>Post-Processing Filter</source>
        <translation>Filtres d&apos;effets</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Seuil de netteté</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Mappage de tons</translation>
    </message>
    <message>
        <source>Tooltip CopyToOriginalButton</source>
        <translation>Copier le résultat dans les expositions de la série et désactiver tous les effets</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking Reset</source>
        <translation>Désactiver et réinitialiser le focus peaking</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking SaveMask</source>
        <translation>Enregistrer le masque de netteté comme image</translation>
    </message>
    <message>
        <source>Tooltip FocusPeaking TransferMask</source>
        <translation>Transmettre le masque de netteté aux réglages locaux</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Combobox</source>
        <translation>Méthode de fusion de la luminance</translation>
    </message>
    <message>
        <source>Tooltip Luminanz-Blending Reset</source>
        <translation>Réinitialiser la fusion de luminance</translation>
    </message>
    <message>
        <source>Tooltip PP Effekt Suchfilter</source>
        <translation>Rechercher des filtres par nom</translation>
    </message>
    <message>
        <source>Tooltip Radiusanzeige ein/aus</source>
        <translation>Afficher le rayon du filtre dans l&apos;aperçu</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Active</source>
        <translation>Activer ou désactiver la lumière ambiante</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Combobox</source>
        <translation>Type de lumière ambiante</translation>
    </message>
    <message>
        <source>Tooltip SelectivePainterAmbientLight Reset</source>
        <translation>Réinitialiser la lumière ambiante</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 0 aktivieren</source>
        <translation>Afficher tous les filtres</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 1 aktivieren</source>
        <translation>Afficher uniquement les filtres les plus importants</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 2 aktivieren</source>
        <translation>Afficher uniquement les filtres de deuxième importance</translation>
    </message>
    <message>
        <source>Tooltip gewählteFilter priority 3 aktivieren</source>
        <translation>Afficher uniquement les filtres de troisième importance</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 0 aktivieren</source>
        <translation>Afficher toutes les méthodes de mappage de tons</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 1 aktivieren</source>
        <translation>Afficher les méthodes de mappage de tons les plus importantes</translation>
    </message>
    <message>
        <source>Tooltip gewählteTM priority 2 aktivieren</source>
        <translation>Afficher d&apos;autres méthodes de mappage de tons</translation>
    </message>
    <message>
        <source>Virtual Detail aktiv</source>
        <translation>Détail virtuel actif</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Douceur</translation>
    </message>
    <message>
        <source>X Color aktiv</source>
        <translation>X Color actif</translation>
    </message>
    <message>
        <source>alle aktivieren</source>
        <translation>tout activer</translation>
    </message>
    <message>
        <source>alle deaktivieren</source>
        <translation>tout désactiver</translation>
    </message>
    <message>
        <source>copy2original</source>
        <translation>Vers l&apos;original</translation>
    </message>
    <message>
        <source>keine Sonderfunktionen aktiv</source>
        <translation>aucune fonction spéciale active</translation>
    </message>
    <message>
        <source>künstlerische Filter</source>
        <translation>Filtres artistiques</translation>
    </message>
    <message>
        <source>lokale Anpassungen</source>
        <translation>Réglages locaux</translation>
    </message>
    <message>
        <source>nur 360-Grad-taugliche Filter</source>
        <translation>uniquement les filtres adaptés aux panoramas à 360 degrés</translation>
    </message>
    <message>
        <source>tooltip 360 Grad Panorama mode</source>
        <translation>Les filtres traitent l&apos;image comme un panorama à 360 degrés : le bord droit rejoint le gauche</translation>
    </message>
    <message>
        <source>tooltip ColorModule</source>
        <translation>Modifier les couleurs de façon ciblée</translation>
    </message>
    <message>
        <source>tooltip ColorModule an/aus</source>
        <translation>Activer ou désactiver le résultat du module couleur</translation>
    </message>
    <message>
        <source>tooltip ColorModule Öffnen</source>
        <translation>Ouvrir le module couleur</translation>
    </message>
    <message>
        <source>tooltip Expertenmodus Button</source>
        <translation>Modifier les filtres et la pile de filtres</translation>
    </message>
    <message>
        <source>tooltip Finalisieren Button</source>
        <translation>Finaliser l&apos;image avec film, grain, virage et détails</translation>
    </message>
    <message>
        <source>tooltip Focus-Peaking Area</source>
        <translation>Marquer les zones nettes de l&apos;image</translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Button</source>
        <translation>Activer ou désactiver le focus peaking</translation>
    </message>
    <message>
        <source>tooltip FocusPeaking Histogramm Label</source>
        <translation>Répartition des forces de contour ; la partie au-dessus du seuil est teintée</translation>
    </message>
    <message>
        <source>tooltip FocusPeakingValue Slider</source>
        <translation>Force de contour à partir de laquelle une zone est nette</translation>
    </message>
    <message>
        <source>tooltip HSL Blend Slider</source>
        <translation>Force de fusion de l&apos;image d&apos;origine</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Button</source>
        <translation>Aller au virage couleur</translation>
    </message>
    <message>
        <source>tooltip InfoArea ColorTone Clear Button</source>
        <translation>Désactiver le virage couleur</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Button</source>
        <translation>Aller au type de film</translation>
    </message>
    <message>
        <source>tooltip InfoArea FilmType Clear Button</source>
        <translation>Désactiver le type de film</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Button</source>
        <translation>Aller au focus peaking</translation>
    </message>
    <message>
        <source>tooltip InfoArea FocusPeaking Clear Button</source>
        <translation>Désactiver le focus peaking</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Button</source>
        <translation>Aller au grain naturel</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainAnalog Clear Button</source>
        <translation>Désactiver le grain naturel</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Button</source>
        <translation>Aller au grain fractal</translation>
    </message>
    <message>
        <source>tooltip InfoArea GrainFraktal Clear Button</source>
        <translation>Désactiver le grain fractal</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Button</source>
        <translation>Aller à la fusion de luminance</translation>
    </message>
    <message>
        <source>tooltip InfoArea HSLBlend Clear Button</source>
        <translation>Désactiver la fusion de luminance</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Button</source>
        <translation>Aller à la LUT</translation>
    </message>
    <message>
        <source>tooltip InfoArea LUT Clear Button</source>
        <translation>Désactiver la LUT</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Button</source>
        <translation>Aller à l&apos;assistant d&apos;optimisation</translation>
    </message>
    <message>
        <source>tooltip InfoArea Optimizer Clear Button</source>
        <translation>Désactiver toutes les optimisations</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Button</source>
        <translation>Aller au Détail virtuel</translation>
    </message>
    <message>
        <source>tooltip InfoArea VirtualDetail Clear Button</source>
        <translation>Désactiver le Détail virtuel</translation>
    </message>
    <message>
        <source>tooltip Informations-Assistent</source>
        <translation>Indique quels effets de finition sont actifs</translation>
    </message>
    <message>
        <source>tooltip Korrekturfenster Öffnen</source>
        <translation>Supprimer les rayures et les taches du capteur</translation>
    </message>
    <message>
        <source>tooltip Kratzer &amp; Sensorfehler</source>
        <translation>Retoucher les rayures et les poussières du capteur</translation>
    </message>
    <message>
        <source>tooltip Luminanz-Blending</source>
        <translation>Refondre l&apos;image d&apos;avant les filtres selon la luminance</translation>
    </message>
    <message>
        <source>tooltip Post-Processing Filter groupBox</source>
        <translation>Filtres disponibles ; un double clic ajoute un filtre à la pile</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter</source>
        <translation>Modifier des zones de l&apos;image de façon ciblée</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Optimizer an/aus</source>
        <translation>Appliquer les réglages locaux avant l&apos;optimisation</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferImage Button</source>
        <translation>Transmettre l&apos;image actuelle aux réglages locaux</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter TransferMask Button</source>
        <translation>Transmettre l&apos;image actuelle comme masque aux réglages locaux</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter an/aus</source>
        <translation>Activer ou désactiver les réglages locaux</translation>
    </message>
    <message>
        <source>tooltip SelectivePainter Öffnen</source>
        <translation>Ouvrir les réglages locaux</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Intensity Slider</source>
        <translation>Intensité de la lumière ambiante</translation>
    </message>
    <message>
        <source>tooltip SelectivePainterAmbientLight Softness Slider</source>
        <translation>Douceur de la lumière ambiante</translation>
    </message>
    <message>
        <source>tooltip Stencil an/aus</source>
        <translation>Activer ou désactiver les corrections</translation>
    </message>
    <message>
        <source>tooltip Tonemapping groupBox</source>
        <translation>Méthodes de mappage de tons disponibles</translation>
    </message>
    <message>
        <source>tooltip ColorTones Deckkraft Slider</source>
        <translation>Intensité avec laquelle le virage coloré agit sur l&apos;image.</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip ColorTones Saturation Slider</source>
        <translation>Saturation de la teinte du virage : faible pour un virage délicat, forte pour un virage prononcé.</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>tooltip ColorTones Angle Slider</source>
        <translation>Teinte du virage sur le cercle chromatique ; la couleur complémentaire se trouve en face.</translation>
    </message>
    <message>
        <source>Farbtonungen</source>
        <translation>Virages colorés</translation>
    </message>
    <message>
        <source>tooltip Farbtonungen Groupbox</source>
        <translation>Vire l&apos;image avec une couleur et sa complémentaire.</translation>
    </message>
    <message>
        <source>Tooltip ColorTones Reset</source>
        <translation>Désactiver et réinitialiser le virage coloré.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 1</source>
        <translation>Virage 1 : uniforme sur toutes les luminosités.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 2</source>
        <translation>Virage 2 : accentue les ombres.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 3</source>
        <translation>Virage 3 : accentue les hautes lumières.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 4</source>
        <translation>Virage 4 : accentue les tons moyens.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 5</source>
        <translation>Virage 5 : complémentaire dans les ombres, couleur dans les hautes lumières.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 6</source>
        <translation>Virage 6 : complémentaire dans les ombres profondes, couleur dans les hautes lumières claires.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 7</source>
        <translation>Virage 7 : transition douce de la complémentaire à la couleur.</translation>
    </message>
    <message>
        <source>Tooltip Colortones 8</source>
        <translation>Virage 8 : complémentaire aux extrémités, couleur dans les tons moyens.</translation>
    </message>
    <message>
        <source>ColorTones: Bereiche schützen</source>
        <translation>Virages : protéger des zones</translation>
    </message>
    <message>
        <source>Tooltip ColorTonesProtect Combobox</source>
        <translation>Zones épargnées par le virage coloré.</translation>
    </message>
    <message>
        <source>Filmtyp</source>
        <translation>Type de film</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp ResetButton</source>
        <translation>N&apos;appliquer aucun type de film.</translation>
    </message>
    <message>
        <source>Tooltip FilmType Browser Button</source>
        <translation>Affiche l&apos;image avec chaque type de film pour choisir.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp</source>
        <translation>Type de film dont l&apos;image entière prend l&apos;aspect.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PreButton</source>
        <translation>Appliquer le type de film avant les filtres (enfoncé) ou après.</translation>
    </message>
    <message>
        <source>Tooltip Filmtyp PostButton</source>
        <translation>Appliquer le type de film après les filtres.</translation>
    </message>
    <message>
        <source>tooltip Filmtype Intensity Slider</source>
        <translation>Intensité de l&apos;effet du type de film.</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>tooltip Filmtype Graining Slider</source>
        <translation>Intensité du grain du type de film.</translation>
    </message>
    <message>
        <source>Filmkorn</source>
        <translation>Grain de film</translation>
    </message>
    <message>
        <source>tooltip Natural Grain Engine</source>
        <translation>Ajoute un grain de film naturel ou fractal sur l&apos;image.</translation>
    </message>
    <message>
        <source>Tooltip GrainQuality ComboBox</source>
        <translation>Nombre de passes de grain : grossier, équilibré ou fin.</translation>
    </message>
    <message>
        <source>GrainQuality 1 - körnig</source>
        <translation>Qualité du grain 1 - grossier</translation>
    </message>
    <message>
        <source>GrainQuality 2 - ausgewogen</source>
        <translation>Qualité du grain 2 - équilibré</translation>
    </message>
    <message>
        <source>GrainQuality 3 - fein</source>
        <translation>Qualité du grain 3 - fin</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RVB</translation>
    </message>
    <message>
        <source>HSV</source>
        <translation>TSV</translation>
    </message>
    <message>
        <source>HSL</source>
        <translation>TSL</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace RGB</source>
        <translation>Grain dans les canaux rouge, vert et bleu.</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSV</source>
        <translation>Grain dans l&apos;espace colorimétrique TSV.</translation>
    </message>
    <message>
        <source>Tooltip GrainSpace HSL</source>
        <translation>Grain dans l&apos;espace colorimétrique TSL.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Reset</source>
        <translation>Désactiver et réinitialiser le grain naturel.</translation>
    </message>
    <message>
        <source>Natürliches Filmkorn</source>
        <translation>Grain de film naturel</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain</source>
        <translation>Activer ou désactiver le grain de film naturel.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Random</source>
        <translation>Tirer un nouveau motif de grain.</translation>
    </message>
    <message>
        <source>Tooltip GrainAnalogProtect Combobox</source>
        <translation>Zones épargnées par le grain naturel.</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain Formbutton</source>
        <translation>Forme des grains.</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Iso Slider</source>
        <translation>Sensibilité du film : des valeurs plus élevées donnent un grain plus fort.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>tooltip AnalogGrain Size Slider</source>
        <translation>Taille des grains.</translation>
    </message>
    <message>
        <source>Wirkungsbereich</source>
        <translation>Zone d&apos;effet</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton vollständig</source>
        <translation>Grain sur toute l&apos;image.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter</source>
        <translation>Grain uniquement dans les hautes lumières.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton schatten</source>
        <translation>Grain uniquement dans les ombres.</translation>
    </message>
    <message>
        <source>Tooltip AnalogGrain maskbutton lichter+schatten</source>
        <translation>Grain dans les hautes lumières et les ombres.</translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain Reset</source>
        <translation>Désactiver et réinitialiser le grain fractal.</translation>
    </message>
    <message>
        <source>Fraktales Filmkorn</source>
        <translation>Grain de film fractal</translation>
    </message>
    <message>
        <source>Tooltip FraktalGrain</source>
        <translation>Activer ou désactiver le grain de film fractal.</translation>
    </message>
    <message>
        <source>Tooltip GrainFraktalProtect Combobox</source>
        <translation>Zones épargnées par le grain fractal.</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iso Slider</source>
        <translation>Sensibilité du film pour le grain fractal.</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>tooltip FraktalGrain Iteration Slider</source>
        <translation>Finesse du grain fractal.</translation>
    </message>
    <message>
        <source>VD Preset: Benutzer</source>
        <translation>Préréglage VD : utilisateur</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Gering</source>
        <translation>Préréglage VD : paysage - faible</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Stark</source>
        <translation>Préréglage VD : paysage - fort</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Intensiv</source>
        <translation>Préréglage VD : paysage - intense</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Berge</source>
        <translation>Préréglage VD : paysage - montagnes</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Blumen</source>
        <translation>Préréglage VD : paysage - fleurs</translation>
    </message>
    <message>
        <source>VD Preset: Landschaft - Tropisch</source>
        <translation>Préréglage VD : paysage - tropical</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Gering</source>
        <translation>Préréglage VD : architecture - faible</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Stark</source>
        <translation>Préréglage VD : architecture - fort</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - Intensiv</source>
        <translation>Préréglage VD : architecture - intense</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Beton</source>
        <translation>Préréglage VD : architecture - surtout béton</translation>
    </message>
    <message>
        <source>VD Preset: Architektur - vorwiegend Holz</source>
        <translation>Préréglage VD : architecture - surtout bois</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Gering</source>
        <translation>Préréglage VD : portrait - faible</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Stark</source>
        <translation>Préréglage VD : portrait - fort</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Intensiv</source>
        <translation>Préréglage VD : portrait - intense</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Haustiere</source>
        <translation>Préréglage VD : portrait - animaux domestiques</translation>
    </message>
    <message>
        <source>VD Preset: Portrait - Wildtiere</source>
        <translation>Préréglage VD : portrait - animaux sauvages</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Gering</source>
        <translation>Préréglage VD : technologie - faible</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Stark</source>
        <translation>Préréglage VD : technologie - fort</translation>
    </message>
    <message>
        <source>VD Preset: Technologie - Intensiv</source>
        <translation>Préréglage VD : technologie - intense</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Gering</source>
        <translation>Préréglage VD : documents - faible</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Stark</source>
        <translation>Préréglage VD : documents - fort</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - Intensiv</source>
        <translation>Préréglage VD : documents - intense</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - vergilbtes Papier</source>
        <translation>Préréglage VD : documents - papier jauni</translation>
    </message>
    <message>
        <source>VD Preset: Dokumente - altes Dokument</source>
        <translation>Préréglage VD : documents - document ancien</translation>
    </message>
    <message>
        <source>VD Type01 Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>VD Type02 Landscape</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>VD Type03 Technic</source>
        <translation>Technique</translation>
    </message>
    <message>
        <source>VD Type04 Animal</source>
        <translation>Animaux</translation>
    </message>
    <message>
        <source>VD Type05 Architecture</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>VD Type06 Flower</source>
        <translation>Fleurs</translation>
    </message>
    <message>
        <source>VD Type07 Mountain</source>
        <translation>Montagnes</translation>
    </message>
    <message>
        <source>VD Type08 Dokument</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>Virtual Detail</source>
        <translation>Détail virtuel</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Area</source>
        <translation>Ajoute à l&apos;image une fine structure synthétique selon le matériau.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail Reset</source>
        <translation>Désactiver et réinitialiser le Détail virtuel.</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetail ComboBox</source>
        <translation>Préréglages de matériau, d&apos;intensité et de teintes.</translation>
    </message>
    <message>
        <source>Tooltip VD Material Button</source>
        <translation>Active ou désactive la structure pour ce matériau.</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Strength Slider</source>
        <translation>Intensité de la structure synthétique.</translation>
    </message>
    <message>
        <source>VD: Bereiche schützen</source>
        <translation>VD : protéger des zones</translation>
    </message>
    <message>
        <source>Tooltip VirtualDetailProtect Combobox</source>
        <translation>Zones épargnées par le Détail virtuel.</translation>
    </message>
    <message>
        <source>VD: Farbtone maskieren</source>
        <translation>VD : masquer des teintes</translation>
    </message>
    <message>
        <source>Grau</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Grey Slider</source>
        <translation>Structure dans les zones grises.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Red Slider</source>
        <translation>Structure dans les zones rouges.</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Yellow Slider</source>
        <translation>Structure dans les zones jaunes.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Green Slider</source>
        <translation>Structure dans les zones vertes.</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Cyan Slider</source>
        <translation>Structure dans les zones cyan.</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Blue Slider</source>
        <translation>Structure dans les zones bleues.</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip VirtualDetail Purple Slider</source>
        <translation>Structure dans les zones violettes.</translation>
    </message>
    <message>
        <source>Export -&gt; Lightroom</source>
        <translation>Exporter -&gt; Lightroom</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to LR</source>
        <translation>Terminer la retouche et renvoyer le résultat à Lightroom</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop</source>
        <translation>Exporter -&gt; Photoshop</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop</source>
        <translation>Terminer la retouche et renvoyer le résultat à Photoshop</translation>
    </message>
    <message>
        <source>Export -&gt; Photoshop Elements</source>
        <translation>Exporter -&gt; Photoshop Elements</translation>
    </message>
    <message>
        <source>tooltip Abschließen and Export to Photoshop Elements</source>
        <translation>Terminer la retouche et renvoyer le résultat à Photoshop Elements</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>tooltip Export Abbrechen</source>
        <translation>Quitter sans renvoyer de résultat</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter weiss</source>
        <translation>Aucun filtre coloré (neutre)</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter rot</source>
        <translation>Filtre rouge : ciel sombre, tons chair clairs</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter orange</source>
        <translation>Filtre orange : ciel plus dense, peau douce</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter gelb</source>
        <translation>Filtre jaune : ciel légèrement assombri</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter grun</source>
        <translation>Filtre vert : feuillage plus clair</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter cyan</source>
        <translation>Filtre cyan : eau et ciel plus clairs</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter blau</source>
        <translation>Filtre bleu : ciel clair, brume accentuée</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter violett</source>
        <translation>Filtre violet</translation>
    </message>
    <message>
        <source>Grauwandlung</source>
        <translation>Conversion en niveaux de gris</translation>
    </message>
    <message>
        <source>Tooltip Farbfilter Reset</source>
        <translation>Réinitialiser le filtre coloré</translation>
    </message>
    <message>
        <source>tooltip Greyscale Farbton Slider</source>
        <translation>Teinte du filtre coloré pour la conversion en niveaux de gris</translation>
    </message>
    <message>
        <source>tooltip Greyscale Intensity Slider</source>
        <translation>Intensité du filtre coloré pour la conversion en niveaux de gris</translation>
    </message>
    <message>
        <source>Tageslicht</source>
        <translation>Lumière du jour</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Tageslicht</source>
        <translation>Mappage tonal avec l'aspect de la lumière du jour</translation>
    </message>
    <message>
        <source>Dämmerung</source>
        <translation>Crépuscule</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Dämmerung</source>
        <translation>Mappage tonal avec l'aspect du crépuscule</translation>
    </message>
    <message>
        <source>Nacht</source>
        <translation>Nuit</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung Nacht</source>
        <translation>Mappage tonal avec l'aspect de la nuit</translation>
    </message>
    <message>
        <source>Lichtwirkung</source>
        <translation>Effet de lumière</translation>
    </message>
    <message>
        <source>tooltip Lichtwirkung im Tonemapping</source>
        <translation>Rendu de la lumière par le mappage tonal</translation>
    </message>
    <message>
        <source>Detailschutz</source>
        <translation>Protection des détails</translation>
    </message>
    <message>
        <source>tooltip TM Detailschutz Slider</source>
        <translation>Protection des détails aux contours pendant le mappage tonal</translation>
    </message>
    <message>
        <source>Lupe</source>
        <translation>Loupe</translation>
    </message>
    <message>
        <source>RadarWindow Button</source>
        <translation>Fenêtre de comparaison</translation>
    </message>
    <message>
        <source>Tooltip RadarWindow Button</source>
        <translation>Afficher avant et après dans la fenêtre de comparaison</translation>
    </message>
    <message>
        <source>tooltip Radar groupBox</source>
        <translation>Avant et après sous le pointeur ; le raccourci fige la loupe</translation>
    </message>
    <message>
        <source>Vergleichsansicht</source>
        <translation>Vue comparative</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ keiner</source>
        <translation>Aucune détection de structure</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>vide</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Landschaft</source>
        <translation>Scène : paysage</translation>
    </message>
    <message>
        <source>organisch</source>
        <translation>organique</translation>
    </message>
    <message>
        <source>blauer Himmel</source>
        <translation>ciel bleu</translation>
    </message>
    <message>
        <source>Wolken/Nebel</source>
        <translation>nuages/brouillard</translation>
    </message>
    <message>
        <source>andere</source>
        <translation>autres</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Altstadt</source>
        <translation>Scène : vieille ville</translation>
    </message>
    <message>
        <source>Himmel</source>
        <translation>ciel</translation>
    </message>
    <message>
        <source>Holz/Steine</source>
        <translation>bois/pierre</translation>
    </message>
    <message>
        <source>Beton/Wolken</source>
        <translation>béton/nuages</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Strand</source>
        <translation>Scène : plage</translation>
    </message>
    <message>
        <source>Sand</source>
        <translation>sable</translation>
    </message>
    <message>
        <source>Wasser/Himmel</source>
        <translation>eau/ciel</translation>
    </message>
    <message>
        <source>Wolken/Gischt</source>
        <translation>nuages/écume</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Blumen</source>
        <translation>Scène : fleurs</translation>
    </message>
    <message>
        <source>Blüten</source>
        <translation>fleurs</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wald</source>
        <translation>Scène : forêt</translation>
    </message>
    <message>
        <source>grünes Laub</source>
        <translation>feuillage vert</translation>
    </message>
    <message>
        <source>Herbstlaub</source>
        <translation>feuilles d'automne</translation>
    </message>
    <message>
        <source>Himmel/Wolken</source>
        <translation>ciel/nuages</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Wüste</source>
        <translation>Scène : désert</translation>
    </message>
    <message>
        <source>Sand/Steine</source>
        <translation>sable/pierre</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schneeberge</source>
        <translation>Scène : montagnes enneigées</translation>
    </message>
    <message>
        <source>Schnee/Wolken</source>
        <translation>neige/nuages</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Schärfe</source>
        <translation>Pondérer selon la netteté</translation>
    </message>
    <message>
        <source>hohe Schärfe</source>
        <translation>netteté élevée</translation>
    </message>
    <message>
        <source>mittlere Schärfe</source>
        <translation>netteté moyenne</translation>
    </message>
    <message>
        <source>geringe Schärfe</source>
        <translation>faible netteté</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Helligkeit</source>
        <translation>Pondérer selon la luminosité</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>hautes lumières</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>tons moyens</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>ombres</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Farbe</source>
        <translation>Pondérer selon la couleur</translation>
    </message>
    <message>
        <source>kräftige Farbe</source>
        <translation>couleur vive</translation>
    </message>
    <message>
        <source>normale Farbe</source>
        <translation>couleur normale</translation>
    </message>
    <message>
        <source>gringe Farbe</source>
        <translation>peu de couleur</translation>
    </message>
    <message>
        <source>Struktur-Assistent</source>
        <translation>Assistant de structure</translation>
    </message>
    <message>
        <source>tooltip Struktur-Assistent</source>
        <translation>Choisir le type de scène pour la détection de structure et pondérer ses classes</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>tooltip Struktur anzeigen</source>
        <translation>Afficher la structure détectée</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Zero</source>
        <translation>Mettre tous les poids à 0</translation>
    </message>
    <message>
        <source>tooltip Struktur Typ Full</source>
        <translation>Mettre tous les poids à 100 %</translation>
    </message>
    <message>
        <source>tooltip Struktur Slider</source>
        <translation>Poids de cette classe de contenu</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>tooltip Struktur Glättung Slider</source>
        <translation>Lissage de la structure détectée</translation>
    </message>
    <message>
        <source>Farbfilter aktiv</source>
        <translation>Filtre de couleur actif</translation>
    </message>
    <message>
        <source>gewählte Filter</source>
        <translation>Filtres choisis</translation>
    </message>
    <message>
        <source>tooltip gewählte Filter groupBox</source>
        <translation>Les filtres choisis sont appliqués à l&apos;image de haut en bas</translation>
    </message>
    <message>
        <source>alle gewählten Filter aktivieren</source>
        <translation>activer tous les filtres choisis</translation>
    </message>
    <message>
        <source>alle bis zum selektierten Filter einschalten</source>
        <translation>activer tous les filtres jusqu&apos;au filtre sélectionné</translation>
    </message>
    <message>
        <source>nur selektierten Filter einschalten</source>
        <translation>activer seulement le filtre sélectionné</translation>
    </message>
    <message>
        <source>alle gewählten Filter deaktivieren</source>
        <translation>désactiver tous les filtres choisis</translation>
    </message>
    <message>
        <source>globale Intensität</source>
        <translation>intensité globale</translation>
    </message>
    <message>
        <source>tooltip PP Intensität Slider</source>
        <translation>Intensité de l&apos;ensemble des filtres choisis</translation>
    </message>
    <message>
        <source>keine Parameter verfügbar</source>
        <translation>aucun paramètre disponible</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget lumora VERSION_PRO</source>
        <translation>&lt;b&gt;Mode expert&lt;/b&gt;&lt;br&gt;Choisissez des filtres dans les listes, empilez-les et réglez leurs paramètres.&lt;br&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget RealtimeAnimMode</source>
        <translation>Le bouton de lecture d&apos;un curseur le joue en temps réel ; Échap arrête.&lt;br&gt;</translation>
    </message>
    <message>
        <source>HDRPostProcessingDockWidget PanoramaMode</source>
        <translation>En mode panorama 360 degrés, les bords sont calculés sans raccord.</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Titel Echtzeit-Wiedergabe</source>
        <translation>Lecture en temps réel</translation>
    </message>
    <message>
        <source>Message Echtzeit-Wiedergabe nur im Preview Mode</source>
        <translation>La lecture en temps réel ne fonctionne qu&apos;en mode aperçu. Activer le mode aperçu ?</translation>
    </message>
    <message>
        <source>Operator entfernen</source>
        <translation>Supprimer l&apos;opérateur</translation>
    </message>
    <message>
        <source>Soll der Operator &quot;%1&quot; aus der Liste entfernt werden?</source>
        <translation>Supprimer l&apos;opérateur &quot;%1&quot; de la liste ?</translation>
    </message>
    <message>
        <source>Alle Operatoren entfernen</source>
        <translation>Supprimer tous les opérateurs</translation>
    </message>
    <message>
        <source>Sollen alle Operatoren aus der Liste entfernt werden?</source>
        <translation>Supprimer tous les opérateurs de la liste ?</translation>
    </message>
    <message>
        <source>Preset Deckkraft verändert</source>
        <translation>Opacité du préréglage modifiée</translation>
    </message>
    <message>
        <source>Sie haben die Preset Deckkraft verändert. Diese wird nicht automatisch zurückgesetzt.</source>
        <translation>Vous avez modifié l&apos;opacité du préréglage. Elle n&apos;est pas réinitialisée automatiquement.</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSL</source>
        <translation>Espace colorimétrique TSL</translation>
    </message>
    <message>
        <source>Colortone Colorspace HSV</source>
        <translation>Espace colorimétrique TSV</translation>
    </message>
    <message>
        <source>LUT Balance Lichter Überschrift</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <source>LUT Balance Schatten Überschrift</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>LUT Blackpoint</source>
        <translation>Point noir</translation>
    </message>
    <message>
        <source>LUT Brightness</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>LUT Compression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>LUT Contrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>LUT Database</source>
        <translation>Base de LUT</translation>
    </message>
    <message>
        <source>LUT Export</source>
        <translation>Exporter la LUT</translation>
    </message>
    <message>
        <source>LUT Export Hald</source>
        <translation>Exporter en image Hald</translation>
    </message>
    <message>
        <source>LUT Intensity</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>LUT Layermethod</source>
        <translation>Mode de calque</translation>
    </message>
    <message>
        <source>LUT Name create new</source>
        <translation>Nouveau style LUT</translation>
    </message>
    <message>
        <source>LUT Palette Helligkeit</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>LUT Palette Kontrast</source>
        <translation>Contraste</translation>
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
        <translation>Styles LUT</translation>
    </message>
    <message>
        <source>LUT Whitepoint</source>
        <translation>Point blanc</translation>
    </message>
    <message>
        <source>LUT balance Areas</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>LUT balance Light blue</source>
        <translation>Hautes lumières bleu</translation>
    </message>
    <message>
        <source>LUT balance Light colortemp</source>
        <translation>Température des hautes lumières</translation>
    </message>
    <message>
        <source>LUT balance Light green</source>
        <translation>Hautes lumières vert</translation>
    </message>
    <message>
        <source>LUT balance Light red</source>
        <translation>Hautes lumières rouge</translation>
    </message>
    <message>
        <source>LUT balance Shadow blue</source>
        <translation>Ombres bleu</translation>
    </message>
    <message>
        <source>LUT balance Shadow colortemp</source>
        <translation>Température des ombres</translation>
    </message>
    <message>
        <source>LUT balance Shadow green</source>
        <translation>Ombres vert</translation>
    </message>
    <message>
        <source>LUT balance Shadow red</source>
        <translation>Ombres rouge</translation>
    </message>
    <message>
        <source>LUT balance black</source>
        <translation>Balance ombres</translation>
    </message>
    <message>
        <source>LUT balance blue</source>
        <translation>Balance bleu</translation>
    </message>
    <message>
        <source>LUT balance colortemp</source>
        <translation>Température de couleur</translation>
    </message>
    <message>
        <source>LUT balance green</source>
        <translation>Balance vert</translation>
    </message>
    <message>
        <source>LUT balance hue</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>LUT balance light hue</source>
        <translation>Teinte des hautes lumières</translation>
    </message>
    <message>
        <source>LUT balance red</source>
        <translation>Balance rouge</translation>
    </message>
    <message>
        <source>LUT balance shadow hue</source>
        <translation>Teinte des ombres</translation>
    </message>
    <message>
        <source>LUT balance white</source>
        <translation>Balance hautes lumières</translation>
    </message>
    <message>
        <source>LUT colortone Areas</source>
        <translation>Tons de couleur</translation>
    </message>
    <message>
        <source>LUT colortone blue</source>
        <translation>Teinte bleu</translation>
    </message>
    <message>
        <source>LUT colortone blue Brightness</source>
        <translation>Luminosité bleu</translation>
    </message>
    <message>
        <source>LUT colortone blue Contrast</source>
        <translation>Contraste bleu</translation>
    </message>
    <message>
        <source>LUT colortone blue Saturation</source>
        <translation>Saturation bleu</translation>
    </message>
    <message>
        <source>LUT colortone cyan</source>
        <translation>Teinte cyan</translation>
    </message>
    <message>
        <source>LUT colortone cyan Brightness</source>
        <translation>Luminosité cyan</translation>
    </message>
    <message>
        <source>LUT colortone cyan Contrast</source>
        <translation>Contraste cyan</translation>
    </message>
    <message>
        <source>LUT colortone cyan Saturation</source>
        <translation>Saturation cyan</translation>
    </message>
    <message>
        <source>LUT colortone green</source>
        <translation>Teinte vert</translation>
    </message>
    <message>
        <source>LUT colortone green Brightness</source>
        <translation>Luminosité vert</translation>
    </message>
    <message>
        <source>LUT colortone green Contrast</source>
        <translation>Contraste vert</translation>
    </message>
    <message>
        <source>LUT colortone green Saturation</source>
        <translation>Saturation vert</translation>
    </message>
    <message>
        <source>LUT colortone purple</source>
        <translation>Teinte violet</translation>
    </message>
    <message>
        <source>LUT colortone purple Brightness</source>
        <translation>Luminosité violet</translation>
    </message>
    <message>
        <source>LUT colortone purple Contrast</source>
        <translation>Contraste violet</translation>
    </message>
    <message>
        <source>LUT colortone purple Saturation</source>
        <translation>Saturation violet</translation>
    </message>
    <message>
        <source>LUT colortone red</source>
        <translation>Teinte rouge</translation>
    </message>
    <message>
        <source>LUT colortone red Brightness</source>
        <translation>Luminosité rouge</translation>
    </message>
    <message>
        <source>LUT colortone red Contrast</source>
        <translation>Contraste rouge</translation>
    </message>
    <message>
        <source>LUT colortone red Saturation</source>
        <translation>Saturation rouge</translation>
    </message>
    <message>
        <source>LUT colortone yellow</source>
        <translation>Teinte jaune</translation>
    </message>
    <message>
        <source>LUT colortone yellow Brightness</source>
        <translation>Luminosité jaune</translation>
    </message>
    <message>
        <source>LUT colortone yellow Contrast</source>
        <translation>Contraste jaune</translation>
    </message>
    <message>
        <source>LUT colortone yellow Saturation</source>
        <translation>Saturation jaune</translation>
    </message>
    <message>
        <source>LUT from Image</source>
        <translation>LUT depuis une image</translation>
    </message>
    <message>
        <source>LUT neu erstellen</source>
        <translation>Créer une nouvelle LUT</translation>
    </message>
    <message>
        <source>LUT parameter Areas</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>LUT protect Areas</source>
        <translation>Protection</translation>
    </message>
    <message>
        <source>LUT protect lights</source>
        <translation>Protéger les hautes lumières</translation>
    </message>
    <message>
        <source>LUT protect mintones</source>
        <translation>Protéger les tons moyens</translation>
    </message>
    <message>
        <source>LUT protect organic</source>
        <translation>Protéger la végétation</translation>
    </message>
    <message>
        <source>LUT protect saturation</source>
        <translation>Protéger la saturation</translation>
    </message>
    <message>
        <source>LUT protect shadows</source>
        <translation>Protéger les ombres</translation>
    </message>
    <message>
        <source>LUT protect skin</source>
        <translation>Protéger les tons chair</translation>
    </message>
    <message>
        <source>LUT protect sky</source>
        <translation>Protéger le ciel</translation>
    </message>
    <message>
        <source>LUT speichern</source>
        <translation>Enregistrer la LUT</translation>
    </message>
    <message>
        <source>LUT-Datei</source>
        <translation>Fichier LUT</translation>
    </message>
    <message>
        <source>LUT-Datei einladen</source>
        <translation>Charger un fichier LUT</translation>
    </message>
    <message>
        <source>My LUT style</source>
        <translation>Mon style LUT</translation>
    </message>
    <message>
        <source>Tooltip LUT Colortone Colorspace Combobox</source>
        <translation>Espace colorimétrique dans lequel les tons sont modifiés</translation>
    </message>
    <message>
        <source>Tooltip LUT Layermethod Combobox</source>
        <translation>Mode de fusion du résultat de la LUT avec l’image</translation>
    </message>
    <message>
        <source>Tooltip LUT Styles Combobox</source>
        <translation>Styles LUT de la base</translation>
    </message>
    <message>
        <source>Wollen Sie einen neuen leeren LUT Fotostil erstellen und Ihre aktuellen Einstellungen verwerfen?</source>
        <translation>Voulez-vous créer un nouveau style LUT vide et abandonner vos réglages actuels ?</translation>
    </message>
    <message>
        <source>tooltip Creaste new Lut</source>
        <translation>Créer une nouvelle LUT vide</translation>
    </message>
    <message>
        <source>tooltip LUT Active Button</source>
        <translation>Activer ou désactiver la LUT</translation>
    </message>
    <message>
        <source>tooltip LUT AddDatabase Button</source>
        <translation>Ajouter la LUT actuelle à la base</translation>
    </message>
    <message>
        <source>tooltip LUT Area</source>
        <translation>Styles de couleur par tables de correspondance 3D (LUT)</translation>
    </message>
    <message>
        <source>tooltip LUT Blackpoint Slider</source>
        <translation>Règle : Point noir</translation>
    </message>
    <message>
        <source>tooltip LUT Brightness Slider</source>
        <translation>Règle : Luminosité</translation>
    </message>
    <message>
        <source>tooltip LUT Browser Button</source>
        <translation>Parcourir les styles LUT en aperçu</translation>
    </message>
    <message>
        <source>tooltip LUT Compression Slider</source>
        <translation>Règle : Compression</translation>
    </message>
    <message>
        <source>tooltip LUT Contrast Slider</source>
        <translation>Règle : Contraste</translation>
    </message>
    <message>
        <source>tooltip LUT DelDatabase Button</source>
        <translation>Retirer la LUT choisie de la base</translation>
    </message>
    <message>
        <source>tooltip LUT Image Label</source>
        <translation>Image dont la LUT est issue</translation>
    </message>
    <message>
        <source>tooltip LUT Intensity Slider</source>
        <translation>Règle : Intensité</translation>
    </message>
    <message>
        <source>tooltip LUT Layer Browser Button</source>
        <translation>Parcourir les modes de calque en aperçu</translation>
    </message>
    <message>
        <source>tooltip LUT Next Image Button</source>
        <translation>Image suivante</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Helligkeit Button</source>
        <translation>Afficher les curseurs de luminosité des tons</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Kontrast Button</source>
        <translation>Afficher les curseurs de contraste des tons</translation>
    </message>
    <message>
        <source>tooltip LUT Palette Sättigung Button</source>
        <translation>Afficher les curseurs de saturation des tons</translation>
    </message>
    <message>
        <source>tooltip LUT Prev Image Button</source>
        <translation>Image précédente</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Balance Button</source>
        <translation>Réinitialiser la balance des couleurs</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Button</source>
        <translation>Retirer la LUT et tout réinitialiser</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Colortone Button</source>
        <translation>Réinitialiser les tons de couleur</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Parameter Button</source>
        <translation>Réinitialiser les paramètres</translation>
    </message>
    <message>
        <source>tooltip LUT Reset Protect Button</source>
        <translation>Réinitialiser la protection</translation>
    </message>
    <message>
        <source>tooltip LUT Saturation Slider</source>
        <translation>Règle : Saturation</translation>
    </message>
    <message>
        <source>tooltip LUT Save Button</source>
        <translation>Enregistrer la LUT en fichier .cube</translation>
    </message>
    <message>
        <source>tooltip LUT Save Hald Button</source>
        <translation>Enregistrer la LUT en image Hald</translation>
    </message>
    <message>
        <source>tooltip LUT SetDatabaseFolder Button</source>
        <translation>Choisir le dossier de la base de LUT</translation>
    </message>
    <message>
        <source>tooltip LUT Size17 Button</source>
        <translation>LUT de 17 points par couleur</translation>
    </message>
    <message>
        <source>tooltip LUT Size25 Button</source>
        <translation>LUT de 25 points par couleur</translation>
    </message>
    <message>
        <source>tooltip LUT Size32 Button</source>
        <translation>LUT de 32 points par couleur</translation>
    </message>
    <message>
        <source>tooltip LUT Size64 Button</source>
        <translation>LUT de 64 points par couleur</translation>
    </message>
    <message>
        <source>tooltip LUT Type1 Button</source>
        <translation>Type de LUT 1 : équilibrée</translation>
    </message>
    <message>
        <source>tooltip LUT Type2 Button</source>
        <translation>Type de LUT 2 : fidèle</translation>
    </message>
    <message>
        <source>tooltip LUT Type3 Button</source>
        <translation>Type de LUT 3 : intense</translation>
    </message>
    <message>
        <source>tooltip LUT Whitepoint Slider</source>
        <translation>Règle : Point blanc</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light blue Slider</source>
        <translation>Règle : Hautes lumières bleu</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light colortemp Slider</source>
        <translation>Règle : Température des hautes lumières</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light green Slider</source>
        <translation>Règle : Hautes lumières vert</translation>
    </message>
    <message>
        <source>tooltip LUT balance Light red Slider</source>
        <translation>Règle : Hautes lumières rouge</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow blue Slider</source>
        <translation>Règle : Ombres bleu</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow colortemp Slider</source>
        <translation>Règle : Température des ombres</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow green Slider</source>
        <translation>Règle : Ombres vert</translation>
    </message>
    <message>
        <source>tooltip LUT balance Shadow red Slider</source>
        <translation>Règle : Ombres rouge</translation>
    </message>
    <message>
        <source>tooltip LUT balance black Slider</source>
        <translation>Règle : Balance ombres</translation>
    </message>
    <message>
        <source>tooltip LUT balance blue Slider</source>
        <translation>Règle : Balance bleu</translation>
    </message>
    <message>
        <source>tooltip LUT balance button</source>
        <translation>Afficher les curseurs de balance</translation>
    </message>
    <message>
        <source>tooltip LUT balance colortemp Slider</source>
        <translation>Règle : Température de couleur</translation>
    </message>
    <message>
        <source>tooltip LUT balance green Slider</source>
        <translation>Règle : Balance vert</translation>
    </message>
    <message>
        <source>tooltip LUT balance hue Slider</source>
        <translation>Règle : Teinte</translation>
    </message>
    <message>
        <source>tooltip LUT balance light hue Slider</source>
        <translation>Règle : Teinte des hautes lumières</translation>
    </message>
    <message>
        <source>tooltip LUT balance red Slider</source>
        <translation>Règle : Balance rouge</translation>
    </message>
    <message>
        <source>tooltip LUT balance shadow hue Slider</source>
        <translation>Règle : Teinte des ombres</translation>
    </message>
    <message>
        <source>tooltip LUT balance white Slider</source>
        <translation>Règle : Balance hautes lumières</translation>
    </message>
    <message>
        <source>tooltip LUT colortone button</source>
        <translation>Afficher les curseurs des tons</translation>
    </message>
    <message>
        <source>tooltip LUT from Image</source>
        <translation>Créer une LUT depuis une image</translation>
    </message>
    <message>
        <source>tooltip LUT from file</source>
        <translation>Charger une LUT depuis un fichier .cube</translation>
    </message>
    <message>
        <source>tooltip LUT parameter button</source>
        <translation>Afficher les curseurs de paramètres</translation>
    </message>
    <message>
        <source>tooltip LUT protect button</source>
        <translation>Afficher les curseurs de protection</translation>
    </message>
    <message>
        <source>tooltip LUT protect lights Slider</source>
        <translation>Règle : Protéger les hautes lumières</translation>
    </message>
    <message>
        <source>tooltip LUT protect midtones Slider</source>
        <translation>Protéger les tons moyens de la LUT</translation>
    </message>
    <message>
        <source>tooltip LUT protect saturation Slider</source>
        <translation>Règle : Protéger la saturation</translation>
    </message>
    <message>
        <source>tooltip LUT protect shadows Slider</source>
        <translation>Règle : Protéger les ombres</translation>
    </message>
    <message>
        <source>tooltip LUT protect skin Slider</source>
        <translation>Règle : Protéger les tons chair</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky Slider</source>
        <translation>Règle : Protéger le ciel</translation>
    </message>
    <message>
        <source>tooltip LUT protect sky organic</source>
        <translation>Protéger les tons végétaux de la LUT</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Slider</source>
        <translation>Règle : Teinte rouge</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Saturation Slider</source>
        <translation>Règle : Saturation rouge</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Brightness Slider</source>
        <translation>Règle : Luminosité rouge</translation>
    </message>
    <message>
        <source>tooltip LUT colortone red Contrast Slider</source>
        <translation>Règle : Contraste rouge</translation>
    </message>
    <message>
        <source>tooltip LUT balance yellow Slider</source>
        <translation>Décaler la teinte des jaunes</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Saturation Slider</source>
        <translation>Règle : Saturation jaune</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Brightness Slider</source>
        <translation>Règle : Luminosité jaune</translation>
    </message>
    <message>
        <source>tooltip LUT colortone yellow Contrast Slider</source>
        <translation>Règle : Contraste jaune</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Slider</source>
        <translation>Règle : Teinte vert</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Saturation Slider</source>
        <translation>Règle : Saturation vert</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Brightness Slider</source>
        <translation>Règle : Luminosité vert</translation>
    </message>
    <message>
        <source>tooltip LUT colortone green Contrast Slider</source>
        <translation>Règle : Contraste vert</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Slider</source>
        <translation>Règle : Teinte cyan</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Saturation Slider</source>
        <translation>Règle : Saturation cyan</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Brightness Slider</source>
        <translation>Règle : Luminosité cyan</translation>
    </message>
    <message>
        <source>tooltip LUT colortone cyan Contrast Slider</source>
        <translation>Règle : Contraste cyan</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Slider</source>
        <translation>Règle : Teinte bleu</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Saturation Slider</source>
        <translation>Règle : Saturation bleu</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Brightness Slider</source>
        <translation>Règle : Luminosité bleu</translation>
    </message>
    <message>
        <source>tooltip LUT colortone blue Contrast Slider</source>
        <translation>Règle : Contraste bleu</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Slider</source>
        <translation>Règle : Teinte violet</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Saturation Slider</source>
        <translation>Règle : Saturation violet</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Brightness Slider</source>
        <translation>Règle : Luminosité violet</translation>
    </message>
    <message>
        <source>tooltip LUT colortone purple Contrast Slider</source>
        <translation>Règle : Contraste violet</translation>
    </message>
    <message>
        <source>Geometrien einfügen</source>
        <translation>Coller les géométries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien aus dem Zwischenspeicher eingefügt werden?</source>
        <translation>Coller toutes les géométries du presse-papiers ?</translation>
    </message>
    <message>
        <source>Alle Geometrien löschen</source>
        <translation>Supprimer toutes les géométries</translation>
    </message>
    <message>
        <source>Sollen alle Geometrien für diesen Effekt entfernt werden?</source>
        <translation>Supprimer toutes les géométries de cet effet ?</translation>
    </message>
    <message>
        <source>Hald-Bild Groesse</source>
        <translation>Taille de l&apos;image Hald</translation>
    </message>
    <message>
        <source>In welcher Groesse soll das Hald-Bild gespeichert werden?</source>
        <translation>Dans quelle taille l&apos;image Hald doit-elle être enregistrée ?</translation>
    </message>
    <message>
        <source>25 Stuetzpunkte</source>
        <translation>25 points d&apos;appui</translation>
    </message>
    <message>
        <source>64 Stuetzpunkte</source>
        <translation>64 points d&apos;appui</translation>
    </message>
    <message>
        <source>256 Stuetzpunkte</source>
        <translation>256 points d&apos;appui</translation>
    </message>
    <message>
        <source>LUT als Hald-Bild speichern</source>
        <translation>Enregistrer la LUT comme image Hald</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Charger une image</translation>
    </message>
    <message>
        <source>Hald Bild zu LUT kovertieren</source>
        <translation>Convertir l&apos;image Hald en LUT</translation>
    </message>
    <message>
        <source>Es wurde kein gueltiges Hald Bild gefunden.</source>
        <translation>Aucune image Hald valide n&apos;a été trouvée.</translation>
    </message>
    <message>
        <source>LUT from Hald-25</source>
        <translation>LUT depuis Hald-25</translation>
    </message>
    <message>
        <source>LUT from Hald-64</source>
        <translation>LUT depuis Hald-64</translation>
    </message>
    <message>
        <source>LUT from Hald-256</source>
        <translation>LUT depuis Hald-256</translation>
    </message>
    <message>
        <source>LUT nichts ausgewählt</source>
        <translation>Aucune LUT choisie</translation>
    </message>
    <message>
        <source>LUT Add Database Dialog</source>
        <translation>Ajouter la LUT à la base de données</translation>
    </message>
    <message>
        <source>LUT Enter Name:</source>
        <translation>Nom :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Der Name darf weder Pfadtrenner (/ oder \) noch &quot;..&quot; enthalten.</source>
        <translation>Le nom ne doit contenir ni séparateur de chemin (/ ou \) ni « .. ».</translation>
    </message>
    <message>
        <source>LUT Datenbank</source>
        <translation>Base de données LUT</translation>
    </message>
    <message>
        <source>Ein LUT Stil dieses Namens ist bereits gespeichert. Wollen Sie ihn ersetzen?</source>
        <translation>Un style LUT de ce nom est déjà enregistré. Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>LUT Preset löschen</source>
        <translation>Supprimer le préréglage LUT</translation>
    </message>
    <message>
        <source>LUT Wollen Sie die aktuell ausgewählte Voreinstellung löschen?</source>
        <translation>Voulez-vous supprimer le préréglage sélectionné ?</translation>
    </message>
    <message>
        <source>LUT Datenbank-Pfad auswählen</source>
        <translation>Choisir le dossier de la base de données LUT</translation>
    </message>
    <message>
        <source>Pfad gesetzt</source>
        <translation>Chemin défini</translation>
    </message>
    <message>
        <source>Der LUT Datenbankpfad wurde gesetzt. Es wurden %1 LUT Dateien (.cube) importiert.</source>
        <translation>Le chemin de la base de données LUT a été défini. %1 fichiers LUT (.cube) ont été trouvés.</translation>
    </message>
    <message>
        <source>My LUT Savename</source>
        <translation>Ma LUT</translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Überschrift</source>
        <translation>LUT à partir de la différence d&apos;image</translation>
    </message>
    <message>
        <source>LUT from Image Difference Infobox Inhalt</source>
        <translation>Tout ce que le post-traitement actuel fait à l&apos;image est converti en une seule LUT.</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Dateiname LUT from Difference</source>
        <translation>LUT de la différence</translation>
    </message>
    <message>
        <source>kein LUT vorhanden</source>
        <translation>Aucune LUT disponible</translation>
    </message>
    <message>
        <source>Es sind keine LUT Stile gespeichert.</source>
        <translation>Aucun style LUT n&apos;est enregistré.</translation>
    </message>
    <message>
        <source>LUT Browser</source>
        <translation>Navigateur LUT</translation>
    </message>
    <message>
        <source>LUT Browser trotz Verlust der aktuellen Einstellungen starten?</source>
        <translation>Lancer le navigateur LUT malgré la perte des réglages actuels ?</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Auteur :</translation>
    </message>
    <message>
        <source>Titel:</source>
        <translation>Titre :</translation>
    </message>
</context>
<context>
    <name>HDRProgressThread</name>
    <message>
        <source>Fortschritt</source>
        <translation>Progression</translation>
    </message>
</context>
<context>
    <name>HDRProgressWindow</name>
    <message>
        <source>Fortfahren</source>
        <translation>Continuer</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Es ist ein Fehler aufgetreten, Protokoll oder fortfahren</source>
        <translation>Une erreur s&apos;est produite&#xa0;: consultez le journal ou continuez</translation>
    </message>
</context>
<context>
    <name>HDRRAWDevelopmentWindow</name>
    <message>
        <source>RAW-Entwicklung lumora</source>
        <translation>Développement RAW</translation>
    </message>
    <message>
        <source>ImageType</source>
        <translation>Sujet</translation>
    </message>
    <message>
        <source>Tooltip Groupbox ImageType</source>
        <translation>Choisir le sujet des prises de vue</translation>
    </message>
    <message>
        <source>Tooltip ImageType Landschaft</source>
        <translation>Paysage</translation>
    </message>
    <message>
        <source>Tooltip ImageType Architektur</source>
        <translation>Architecture</translation>
    </message>
    <message>
        <source>Tooltip ImageType Nachtaufnahme</source>
        <translation>Photo de nuit</translation>
    </message>
    <message>
        <source>Tooltip ImageType Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Tooltip ImageType alteGewölbe</source>
        <translation>Voûtes anciennes</translation>
    </message>
    <message>
        <source>Tooltip ImageType Innenaufnahmen</source>
        <translation>Intérieur</translation>
    </message>
    <message>
        <source>Tooltip ImageType Botanik</source>
        <translation>Plantes</translation>
    </message>
    <message>
        <source>Tooltip ImageType Gewaesser</source>
        <translation>Plans d&apos;eau</translation>
    </message>
    <message>
        <source>Tooltip ImageType Makroaufnahme</source>
        <translation>Macro</translation>
    </message>
    <message>
        <source>Skalierung</source>
        <translation>Mise à l&apos;échelle</translation>
    </message>
    <message>
        <source>RAW Skalierung Groupbox</source>
        <translation>Définir la taille des images RAW développées</translation>
    </message>
    <message>
        <source>RAW Skalierung Spinbox</source>
        <translation>Surface de l&apos;image en pourcentage de la taille d&apos;origine</translation>
    </message>
    <message>
        <source>1st order BSpline</source>
        <translation>B-spline d&apos;ordre 1</translation>
    </message>
    <message>
        <source>bilinear</source>
        <translation>Bilinéaire</translation>
    </message>
    <message>
        <source>cubic bspline</source>
        <translation>B-spline cubique</translation>
    </message>
    <message>
        <source>cubic</source>
        <translation>Cubique</translation>
    </message>
    <message>
        <source>O-Spline</source>
        <translation>O-spline</translation>
    </message>
    <message>
        <source>sinc filter</source>
        <translation>Filtre sinc</translation>
    </message>
    <message>
        <source>RAW Skalierung Methode</source>
        <translation>Méthode d&apos;interpolation de la mise à l&apos;échelle</translation>
    </message>
    <message>
        <source>Farbraum</source>
        <translation>Espace colorimétrique</translation>
    </message>
    <message>
        <source>RAW Farbraum Groupbox</source>
        <translation>Convertir les images RAW dans un autre espace colorimétrique</translation>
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
        <translation>Espace colorimétrique cible du développement RAW</translation>
    </message>
    <message>
        <source>Weißabgleich</source>
        <translation>Balance des blancs</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Groupbox</source>
        <translation>Régler la balance des blancs des images RAW</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Listbox</source>
        <translation>Choisir la source lumineuse de la prise de vue</translation>
    </message>
    <message>
        <source>automatisch</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Kerzenschein</source>
        <translation>Bougie</translation>
    </message>
    <message>
        <source>Glühbirne 60 Watt</source>
        <translation>Ampoule 60 W</translation>
    </message>
    <message>
        <source>Glühbirne 100 Watt</source>
        <translation>Ampoule 100 W</translation>
    </message>
    <message>
        <source>Glühbirne 200 Watt</source>
        <translation>Ampoule 200 W</translation>
    </message>
    <message>
        <source>Halogenlampe</source>
        <translation>Lampe halogène</translation>
    </message>
    <message>
        <source>Leuchtstofflampe</source>
        <translation>Lampe fluorescente</translation>
    </message>
    <message>
        <source>Morgen-/Abendsonne</source>
        <translation>Soleil du matin/du soir</translation>
    </message>
    <message>
        <source>Vor-/Nachmittagssonne</source>
        <translation>Soleil de la matinée/de l&apos;après-midi</translation>
    </message>
    <message>
        <source>Mittagssonne</source>
        <translation>Soleil de midi</translation>
    </message>
    <message>
        <source>bedeckter Himmel</source>
        <translation>Ciel couvert</translation>
    </message>
    <message>
        <source>Nebel</source>
        <translation>Brouillard</translation>
    </message>
    <message>
        <source>Blauer Himmel (Schatten)</source>
        <translation>Ciel bleu (ombre)</translation>
    </message>
    <message>
        <source>nördliches Himmelslicht</source>
        <translation>Lumière du ciel au nord</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Température de couleur</translation>
    </message>
    <message>
        <source>RAW WhiteBalance Temperatur Slider</source>
        <translation>Température de couleur de la source lumineuse en kelvins</translation>
    </message>
    <message>
        <source>RAW-Optionen</source>
        <translation>Options RAW</translation>
    </message>
    <message>
        <source>RAW Optionen Groupbox</source>
        <translation>Options de lecture des fichiers RAW</translation>
    </message>
    <message>
        <source>automatische Farb-Normalisierung</source>
        <translation>Normalisation automatique des couleurs</translation>
    </message>
    <message>
        <source>tooltip RAW auto-Normalize </source>
        <translation>Étendre automatiquement les couleurs des images RAW à toute la plage tonale</translation>
    </message>
    <message>
        <source>Kameradislay Anpassung</source>
        <translation>Adapter à l&apos;écran de l&apos;appareil</translation>
    </message>
    <message>
        <source>tooltip RAW ajpgprvlum</source>
        <translation>Aligner la luminosité et les couleurs sur l&apos;aperçu intégré de l&apos;appareil</translation>
    </message>
    <message>
        <source>automatische Optimieren</source>
        <translation>Optimisation automatique</translation>
    </message>
    <message>
        <source>tooltip RAW auto-Optimize </source>
        <translation>Optimiser automatiquement l&apos;exposition des images RAW au chargement</translation>
    </message>
    <message>
        <source>automatische Drehung</source>
        <translation>Rotation automatique</translation>
    </message>
    <message>
        <source>RAW Exif Orientation Automatic Rotate</source>
        <translation>Faire pivoter automatiquement les images selon l&apos;orientation EXIF</translation>
    </message>
    <message>
        <source>Entrauschen</source>
        <translation>Réduction du bruit</translation>
    </message>
    <message>
        <source>RAW DeNoise Groupbox</source>
        <translation>Réduire le bruit des images RAW</translation>
    </message>
    <message>
        <source>Qualität normal</source>
        <translation>Qualité normale</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality normal</source>
        <translation>Réduction du bruit en qualité normale, rapide</translation>
    </message>
    <message>
        <source>Qualität hoch</source>
        <translation>Haute qualité</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality hoch</source>
        <translation>Réduction du bruit en haute qualité, plus lente</translation>
    </message>
    <message>
        <source>Qualität ultra</source>
        <translation>Qualité ultra</translation>
    </message>
    <message>
        <source>Tooltip DeNoise Quality ultra</source>
        <translation>Réduction du bruit en qualité maximale, la plus lente</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>RAW DeNoise Slider Schärfe</source>
        <translation>Netteté de l&apos;image débruitée</translation>
    </message>
    <message>
        <source>dunkle Bilder stärker entrauschen</source>
        <translation>Réduction du bruit renforcée pour les images sombres</translation>
    </message>
    <message>
        <source>RAW DeNoise dunklere Bilder</source>
        <translation>Réduire davantage le bruit des images les plus sombres de la série</translation>
    </message>
    <message>
        <source>Hotpixel korrigieren</source>
        <translation>Corriger les pixels chauds</translation>
    </message>
    <message>
        <source>RAW DeNoise HotPixel</source>
        <translation>Supprimer les pixels clairs défectueux isolés du capteur</translation>
    </message>
    <message>
        <source>Optimierung der Belichtung</source>
        <translation>Optimisation de l&apos;exposition</translation>
    </message>
    <message>
        <source>RAW Optimize Groupbox</source>
        <translation>Optimiser l&apos;exposition des images au chargement</translation>
    </message>
    <message>
        <source>Belichtung optimieren</source>
        <translation>Optimiser l&apos;exposition</translation>
    </message>
    <message>
        <source>RAW Optimize Belichtung optimieren</source>
        <translation>Harmoniser l&apos;exposition des différentes images</translation>
    </message>
    <message>
        <source>dunkle Bereiche farblich optimieren</source>
        <translation>Optimiser les couleurs des zones sombres</translation>
    </message>
    <message>
        <source>RAW Optimize Darkgrey</source>
        <translation>Supprimer les dominantes de couleur dans les zones sombres</translation>
    </message>
    <message>
        <source>Details in Lichtern extrahieren</source>
        <translation>Récupérer les détails des hautes lumières</translation>
    </message>
    <message>
        <source>RAW Optimize Lights</source>
        <translation>Restituer les détails dans les zones claires de l&apos;image</translation>
    </message>
    <message>
        <source>original Sensordaten verwenden (RAW)</source>
        <translation>Utiliser les données brutes du capteur (RAW)</translation>
    </message>
    <message>
        <source>RAW Optimize SensorData</source>
        <translation>Utiliser les données non traitées du capteur du fichier RAW pour l&apos;optimisation</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Alignement</translation>
    </message>
    <message>
        <source>RAW Alignment Groupbox</source>
        <translation>Aligner les images de la série d&apos;expositions entre elles</translation>
    </message>
    <message>
        <source>Qualität schnell</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>Qualität ultra PLUS</source>
        <translation>Qualité ultra PLUS</translation>
    </message>
    <message>
        <source>Tooltip Align Quality low</source>
        <translation>Alignement rapide, précision réduite</translation>
    </message>
    <message>
        <source>Tooltip Align Quality normal</source>
        <translation>Alignement en qualité normale</translation>
    </message>
    <message>
        <source>Tooltip Align Quality high</source>
        <translation>Alignement précis, plus lent</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra</source>
        <translation>Alignement très précis, calcul long</translation>
    </message>
    <message>
        <source>Tooltip Align Quality Ultra plus</source>
        <translation>Précision d&apos;alignement maximale, calcul très long</translation>
    </message>
    <message>
        <source>MTB Size 2</source>
        <translation>Taille MTB 2</translation>
    </message>
    <message>
        <source>MTB Size 4</source>
        <translation>Taille MTB 4</translation>
    </message>
    <message>
        <source>MTB Size 6</source>
        <translation>Taille MTB 6</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtung MTBsize</source>
        <translation>Taille des blocs des bitmaps à seuil médian utilisés pour l&apos;alignement</translation>
    </message>
    <message>
        <source>automatischer Beschnitt ausgerichteter Bilder</source>
        <translation>Recadrer automatiquement les images alignées</translation>
    </message>
    <message>
        <source>RAW automatischer Beschnitt</source>
        <translation>Rogner automatiquement les bords vides après l&apos;alignement</translation>
    </message>
    <message>
        <source>Interpolation keine</source>
        <translation>Aucune interpolation</translation>
    </message>
    <message>
        <source>Interpolation linear</source>
        <translation>Interpolation linéaire</translation>
    </message>
    <message>
        <source>Interpolation quadratisch</source>
        <translation>Interpolation quadratique</translation>
    </message>
    <message>
        <source>Interpolation kubisch</source>
        <translation>Interpolation cubique</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve</source>
        <translation>Interpolation en courbe en S</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve quadratisch</source>
        <translation>Interpolation quadratique en courbe en S</translation>
    </message>
    <message>
        <source>Interpolation S-Kurve kubisch</source>
        <translation>Interpolation cubique en courbe en S</translation>
    </message>
    <message>
        <source>RAW tooltip Ausrichtungsartefakte reduzieren</source>
        <translation>Interpolation pour réduire les artefacts d&apos;alignement</translation>
    </message>
    <message>
        <source>Verschiebung korrigieren</source>
        <translation>Corriger le décalage</translation>
    </message>
    <message>
        <source>RAW Align Verschiebung</source>
        <translation>Compenser le décalage horizontal et vertical entre les prises de vue</translation>
    </message>
    <message>
        <source>Kamerarotation korrigieren</source>
        <translation>Corriger la rotation de l&apos;appareil</translation>
    </message>
    <message>
        <source>RAW Align Rotate</source>
        <translation>Compenser la rotation de l&apos;appareil entre les prises de vue</translation>
    </message>
    <message>
        <source>Kamerazoom korrigieren</source>
        <translation>Corriger le zoom de l&apos;appareil</translation>
    </message>
    <message>
        <source>RAW Align Zoom</source>
        <translation>Compenser une variation de focale ou de distance entre les prises de vue</translation>
    </message>
    <message>
        <source>Bewegung/ Scherung/ Drehung korrigieren</source>
        <translation>Corriger mouvement/ cisaillement/ rotation</translation>
    </message>
    <message>
        <source>RAW Align Ghosting/Details</source>
        <translation>Compenser le mouvement, le cisaillement et la rotation de zones de l&apos;image</translation>
    </message>
    <message>
        <source>Mikrodetails korrigieren</source>
        <translation>Corriger les micro-détails</translation>
    </message>
    <message>
        <source>RAW Align Mikrodetails</source>
        <translation>Compenser les plus fins écarts au niveau du pixel</translation>
    </message>
    <message>
        <source>Genauigkeit</source>
        <translation>Précision</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>RAW Align Genauigkeit Slider</source>
        <translation>Précision de l&apos;alignement</translation>
    </message>
    <message>
        <source>Suchradius</source>
        <translation>Rayon de recherche</translation>
    </message>
    <message>
        <source>RAW Align Suchradius Slider</source>
        <translation>Décalage maximal recherché, en pixels</translation>
    </message>
    <message>
        <source>genetischen Algorithmus verwenden</source>
        <translation>Utiliser l&apos;algorithme génétique</translation>
    </message>
    <message>
        <source>RAW genetischer Algorithmus</source>
        <translation>Rechercher l&apos;alignement avec un algorithme génétique : plus précis mais plus lent</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Suppression des fantômes</translation>
    </message>
    <message>
        <source>RAW DeGhost Groupbox</source>
        <translation>Supprimer les fantômes dus aux sujets en mouvement</translation>
    </message>
    <message>
        <source>use local MTB</source>
        <translation>Utiliser la MTB locale</translation>
    </message>
    <message>
        <source>tooltip use local MTB</source>
        <translation>Détecter les fantômes avec des bitmaps locales à seuil médian</translation>
    </message>
    <message>
        <source>Landschaft/Himmel</source>
        <translation>Paysage/ciel</translation>
    </message>
    <message>
        <source>Straßen/Gebäude</source>
        <translation>Rues/bâtiments</translation>
    </message>
    <message>
        <source>Menschen/Tiere</source>
        <translation>Personnes/animaux</translation>
    </message>
    <message>
        <source>Sportwagen/Feuer</source>
        <translation>Voitures de sport/feu</translation>
    </message>
    <message>
        <source>LocalMTB Method</source>
        <translation>Sujet pour la détection locale des fantômes</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>forte</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Intensität</source>
        <translation>Intensité de la suppression des fantômes</translation>
    </message>
    <message>
        <source>RAW DeGhost Slider Schärfe</source>
        <translation>Netteté des transitions des zones corrigées</translation>
    </message>
    <message>
        <source>panorama checkbox</source>
        <translation>Panorama</translation>
    </message>
    <message>
        <source>tooltip panorama checkbox</source>
        <translation>Pour les panoramas : corriger aussi les fantômes sur les bords de l&apos;image</translation>
    </message>
    <message>
        <source>Verläufe</source>
        <translation>Dégradés</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton1</source>
        <translation>Dégradé 1</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton2</source>
        <translation>Dégradé 2</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton3</source>
        <translation>Dégradé 3</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton4</source>
        <translation>Dégradé 4</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton5</source>
        <translation>Dégradé 5</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton6</source>
        <translation>Dégradé 6</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton7</source>
        <translation>Dégradé 7</translation>
    </message>
    <message>
        <source>tooltip deGhostGradientButton8</source>
        <translation>Dégradé 8</translation>
    </message>
    <message>
        <source>Gradientengröße</source>
        <translation>Taille du dégradé</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>petite</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>grande</translation>
    </message>
    <message>
        <source>RAW DeGhost Gradient Slider</source>
        <translation>Taille du dégradé</translation>
    </message>
    <message>
        <source>Gradientenuntergrenze</source>
        <translation>Seuil minimal du dégradé</translation>
    </message>
    <message>
        <source>RAW DeGhost GradientMinimum Slider</source>
        <translation>Valeur minimale du dégradé</translation>
    </message>
    <message>
        <source>RAW auf Standardwerte zurücksetzen</source>
        <translation>Rétablir les valeurs par défaut</translation>
    </message>
    <message>
        <source>Fenster immer anzeigen</source>
        <translation>Toujours afficher cette fenêtre</translation>
    </message>
    <message>
        <source>Tooltip Fenster immer anzeigen</source>
        <translation>Afficher cette fenêtre à chaque chargement d&apos;une série d&apos;expositions</translation>
    </message>
    <message>
        <source>RAW Bestätigen</source>
        <translation>Appliquer et charger les images</translation>
    </message>
    <message>
        <source>Achtung: Lange Berechnungszeit</source>
        <translation>Attention : temps de calcul long</translation>
    </message>
    <message>
        <source>Alignmentmodus ultra führt zu sehr langen Berechnnungszeiten.</source>
        <translation>Le mode d&apos;alignement ultra entraîne des temps de calcul très longs.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumora Topic</source>
        <translation>&lt;h3&gt;Options de chargement&lt;/h3&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow lumora</source>
        <translation>&lt;p&gt;Définissez le chargement des images de la série d&apos;expositions : taille, espace colorimétrique, balance des blancs et options du développement RAW. Validez avec le bouton vert.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow AllowScaling</source>
        <translation>&lt;p&gt;La mise à l&apos;échelle réduit les grandes images RAW au chargement et raccourcit ainsi le temps de calcul.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>HDRRAWDevelopmentWindow Exif-Orientation</source>
        <translation>&lt;p&gt;Avec la rotation automatique, les photos au format portrait sont redressées selon leur orientation EXIF.&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>HDRRawformatWindow</name>
    <message>
        <source>Rawformat Window Title</source>
        <translation>Formats RAW pris en charge</translation>
    </message>
    <message>
        <source>Hersteller:</source>
        <translation>Fabricant :</translation>
    </message>
    <message>
        <source>Tooltip Hersteller wählen</source>
        <translation>N&apos;afficher que les appareils d&apos;un fabricant</translation>
    </message>
    <message>
        <source>alle Hersteller</source>
        <translation>Tous les fabricants</translation>
    </message>
    <message>
        <source>im Browser öffnen</source>
        <translation>Ouvrir dans le navigateur</translation>
    </message>
    <message>
        <source>Tooltip Rawformat im Browser öffnen</source>
        <translation>Ouvrir la liste des appareils dans le navigateur web</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Rawformat Window verlassen</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Rawformat Title</source>
        <translation>Appareils pris en charge</translation>
    </message>
    <message>
        <source>Suchfilter</source>
        <translation>Filtre de recherche</translation>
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
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Statistic Exit</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>tooltip StatistikWindow verlassen</source>
        <translation>Fermer la fenêtre des statistiques</translation>
    </message>
</context>
<context>
    <name>ImageFile</name>
    <message>
        <source>Das Bild ist zu groß (%1 x %2 Pixel, %3 Megapixel; höchstens %4 Megapixel)</source>
        <translation>L&apos;image est trop grande (%1 x %2 pixels, %3 mégapixels ; au plus %4 mégapixels)</translation>
    </message>
    <message>
        <source>Das Dekodieren der Bilddatei dauerte zu lange und wurde nach %1 s abgebrochen</source>
        <translation>Le décodage du fichier image a pris trop de temps et a été interrompu après %1 s</translation>
    </message>
    <message>
        <source>Das Farbprofil ist zu groß und wird nicht verwendet (%1 MB)</source>
        <translation>Le profil colorimétrique est trop volumineux et n&apos;est pas utilisé (%1 Mo)</translation>
    </message>
    <message>
        <source>Datei ist kein Bild</source>
        <translation>Le fichier n&apos;est pas une image</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Impossible de charger le fichier.</translation>
    </message>
    <message>
        <source>Der Bilddekoder konnte nicht gestartet werden</source>
        <translation>Le décodeur d&apos;images n&apos;a pas pu être démarré</translation>
    </message>
    <message>
        <source>Die Bilddatei hat den Bilddekoder zum Absturz gebracht oder seine Grenzen überschritten</source>
        <translation>Le fichier image a fait planter le décodeur d&apos;images ou a dépassé ses limites</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht gelesen werden (%1)</source>
        <translation>Le fichier image n&apos;a pas pu être lu (%1)</translation>
    </message>
    <message>
        <source>Die Bilddatei nennt keine gültige Bildgröße</source>
        <translation>Le fichier image n&apos;indique pas de taille d&apos;image valide</translation>
    </message>
    <message>
        <source>Die Bilddaten sind beschädigt (%1)</source>
        <translation>Les données de l&apos;image sont endommagées (%1)</translation>
    </message>
    <message>
        <source>Die Bilddaten sind unvollständig oder beschädigt (%1)</source>
        <translation>Les données de l&apos;image sont incomplètes ou endommagées (%1)</translation>
    </message>
    <message>
        <source>Die Datei endet, bevor die Bilddaten vollständig sind</source>
        <translation>Le fichier se termine avant que les données de l&apos;image soient complètes</translation>
    </message>
    <message>
        <source>Die Datei endet, bevor die Bilddaten vollständig sind (%1 von %2 Bytes)</source>
        <translation>Le fichier se termine avant que les données de l&apos;image soient complètes (%1 octets sur %2)</translation>
    </message>
    <message>
        <source>Die Datei ist leer</source>
        <translation>Le fichier est vide</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher für das Bild (%1 x %2 Pixel, %3 Megapixel, %4 MB; verfügbar %5 MB)</source>
        <translation>Mémoire insuffisante pour l&apos;image (%1 x %2 pixels, %3 mégapixels, %4 Mo ; %5 Mo disponibles)</translation>
    </message>
</context>
<context>
    <name>IExposure</name>
    <message>
        <source>Es steht nicht genügend Arbeitsspeicher zur Verfügung.</source>
        <translation>La mémoire disponible est insuffisante.</translation>
    </message>
    <message>
        <source>Datei konnte nicht geladen werden.</source>
        <translation>Impossible de charger le fichier.</translation>
    </message>
    <message>
        <source>Hotpixel werden entfernt</source>
        <translation>suppression des pixels chauds</translation>
    </message>
    <message>
        <source>dunkle Bereiche werden optimiert</source>
        <translation>optimisation des zones sombres</translation>
    </message>
    <message>
        <source>Weißabgleich wird berechnet</source>
        <translation>calcul de la balance des blancs</translation>
    </message>
    <message>
        <source>Entrauschen wird berechnet</source>
        <translation>calcul de la réduction du bruit</translation>
    </message>
    <message>
        <source>Die Bilddatei konnte nicht neu geladen werden</source>
        <translation>impossible de recharger le fichier image</translation>
    </message>
    <message>
        <source>Die neu geladene Bilddatei hat nicht die passene Auflösung</source>
        <translation>le fichier image rechargé n&apos;a pas la résolution attendue</translation>
    </message>
    <message>
        <source>Es steht nicht genug Arbeitsspeicher zur Verfügung.</source>
        <translation>La mémoire disponible est insuffisante.</translation>
    </message>
    <message>
        <source>Kritischer Fehler</source>
        <translation>Erreur critique</translation>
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
        <translation>Enregistrement de la base de textures</translation>
    </message>
    <message>
        <source>RAW-Entwicklung</source>
        <translation>Développement RAW</translation>
    </message>
    <message>
        <source>Bilder laden</source>
        <translation>Chargement des images</translation>
    </message>
    <message>
        <source>Ladevorgang</source>
        <translation>Chargement</translation>
    </message>
    <message>
        <source>Bildvorbereitung</source>
        <translation>Préparation des images</translation>
    </message>
    <message>
        <source>Bildausrichtung</source>
        <translation>Alignement des images</translation>
    </message>
    <message>
        <source>Geisterbildkorrektur</source>
        <translation>Suppression des fantômes</translation>
    </message>
    <message>
        <source>Belichtungsoptimierung</source>
        <translation>Optimisation des expositions</translation>
    </message>
    <message>
        <source>Systemtexturen werden geladen...</source>
        <translation>Chargement des textures système...</translation>
    </message>
    <message>
        <source>Belichtungsreihe analysieren</source>
        <translation>Analyse de la série d&apos;expositions</translation>
    </message>
    <message>
        <source>Signifikanz-Prüfung</source>
        <translation>Test de signification</translation>
    </message>
    <message>
        <source>Nicht signifikante Bilder entfernen...</source>
        <translation>Suppression des images non significatives...</translation>
    </message>
    <message>
        <source>Projekt speichern</source>
        <translation>Enregistrer le projet</translation>
    </message>
    <message>
        <source>Projekt laden</source>
        <translation>Charger le projet</translation>
    </message>
    <message>
        <source>Undo recovery</source>
        <translation>Récupération des points d’annulation</translation>
    </message>
    <message>
        <source>Tonemapping</source>
        <translation>Mappage des tons</translation>
    </message>
    <message>
        <source>Bild speichern</source>
        <translation>Enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>Undo-Daten bereinigen</source>
        <translation>Nettoyage des données d&apos;annulation</translation>
    </message>
    <message>
        <source>Bild einladen</source>
        <translation>Charger l&apos;image</translation>
    </message>
    <message>
        <source>Verlauf aktualisieren</source>
        <translation>Mise à jour de l&apos;historique</translation>
    </message>
    <message>
        <source>Tiefenkarte speichern</source>
        <translation>Enregistrer la carte de profondeur</translation>
    </message>
    <message>
        <source>Maske speichern</source>
        <translation>Enregistrer le masque</translation>
    </message>
    <message>
        <source>Druck wird vorbereitet</source>
        <translation>Préparation de l&apos;impression</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Vidéo</translation>
    </message>
    <message>
        <source>Schärfeprüfung der Bildsequenz</source>
        <translation>Contrôle de netteté de la séquence d'images</translation>
    </message>
    <message>
        <source>Bildsequenz Stapeln</source>
        <translation>Empilement de la séquence d'images</translation>
    </message>
    <message>
        <source>Gestapeltes Bild wird gespeichert...</source>
        <translation>Enregistrement de l'image empilée...</translation>
    </message>
    <message>
        <source>Belichtungsreihe erzeugen</source>
        <translation>Créer une série d&apos;expositions</translation>
    </message>
    <message>
        <source>Belichtungsreihe exportieren</source>
        <translation>Exporter la série d&apos;expositions</translation>
    </message>
    <message>
        <source>Video in Bildsequenz umwandeln</source>
        <translation>Convertir la vidéo en séquence d&apos;images</translation>
    </message>
    <message>
        <source>Web-Animation</source>
        <translation>Animation web</translation>
    </message>
</context>
<context>
    <name>SettingsNotices</name>
    <message>
        <source>Die Einstellungen können nicht gespeichert werden: in &quot;%1&quot; kann nicht geschrieben werden. Änderungen gelten nur bis zum Programmende.</source>
        <translation>Les réglages ne peuvent pas être enregistrés : impossible d’écrire dans « %1 ». Les modifications ne valent que jusqu’à la fermeture du programme.</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Einstellungsdateien waren beschädigt oder zu groß und wurden beiseitegelegt (%1). Für sie gelten die Standardeinstellungen.</source>
        <translation>Des fichiers de réglages étaient endommagés ou trop volumineux et ont été mis de côté (%1). Les réglages par défaut les remplacent.</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>Initialisiere System</source>
        <translation>Initialisation du système</translation>
    </message>
</context>
<context>
    <name>Statistic</name>
    <message>
        <source>Statistik</source>
        <translation>Statistiques</translation>
    </message>
    <message>
        <source>Programmstarts</source>
        <translation>Démarrages du programme</translation>
    </message>
    <message>
        <source>Laden &amp; Speichern</source>
        <translation>Chargement &amp; enregistrement</translation>
    </message>
    <message>
        <source>Einzelbilder eingeladen</source>
        <translation>Images seules chargées</translation>
    </message>
    <message>
        <source>Ergebnisbilder gespeichert</source>
        <translation>Images finales enregistrées</translation>
    </message>
    <message>
        <source>Bestehende Projekte eingeladen</source>
        <translation>Projets existants chargés</translation>
    </message>
    <message>
        <source>Neue Projekte angelegt</source>
        <translation>Nouveaux projets créés</translation>
    </message>
    <message>
        <source>Größte geladene Bilddatei (in Megapixel)</source>
        <translation>Plus grand fichier image chargé (en mégapixels)</translation>
    </message>
    <message>
        <source>An Externe Programme übertragene Bilddateien</source>
        <translation>Fichiers image envoyés à des programmes externes</translation>
    </message>
    <message>
        <source>Vom Plugin importierte Bilddateien</source>
        <translation>Fichiers image importés depuis le plug-in</translation>
    </message>
    <message>
        <source>Gesicherte Wiederherstellungspunkte</source>
        <translation>Points d&apos;annulation enregistrés</translation>
    </message>
    <message>
        <source>Geladene Wiederherstellungspunkte</source>
        <translation>Points d&apos;annulation rétablis</translation>
    </message>
    <message>
        <source>Einzelbilder per Drag &amp; Drop geladen</source>
        <translation>Images seules chargées par glisser-déposer</translation>
    </message>
    <message>
        <source>Projekte per Drag &amp; Drop geladen</source>
        <translation>Projets chargés par glisser-déposer</translation>
    </message>
    <message>
        <source>Ordner per Drag &amp; Drop geladen</source>
        <translation>Dossiers chargés par glisser-déposer</translation>
    </message>
    <message>
        <source>Addons importiert</source>
        <translation>Modules importés</translation>
    </message>
    <message>
        <source>Addons entfernt</source>
        <translation>Modules supprimés</translation>
    </message>
    <message>
        <source>Post-Processing &amp; Voreinstellungen</source>
        <translation>Post-traitement &amp; préréglages</translation>
    </message>
    <message>
        <source>Aufwendigste Berechnung (in Sekunden)</source>
        <translation>Calcul le plus long (en secondes)</translation>
    </message>
    <message>
        <source>Echtzeit Animationsmodus</source>
        <translation>Mode d&apos;animation en temps réel</translation>
    </message>
    <message>
        <source>Voreinstellungen erzeugt</source>
        <translation>Préréglages créés</translation>
    </message>
    <message>
        <source>Voreinstellungen gelöscht</source>
        <translation>Préréglages supprimés</translation>
    </message>
    <message>
        <source>Voreinstellungen importiert</source>
        <translation>Préréglages importés</translation>
    </message>
    <message>
        <source>Voreinstellungen exportiert</source>
        <translation>Préréglages exportés</translation>
    </message>
    <message>
        <source>Voreinstellungen umbenannt</source>
        <translation>Préréglages renommés</translation>
    </message>
    <message>
        <source>Preset-Combiner</source>
        <translation>Combinateur de préréglages</translation>
    </message>
    <message>
        <source>Preset-Gallery erstellt</source>
        <translation>Galeries de préréglages créées</translation>
    </message>
    <message>
        <source>Modulnutzung</source>
        <translation>Utilisation des modules</translation>
    </message>
    <message>
        <source>Bilddaten-Browser geöffnet</source>
        <translation>Navigateur d&apos;images ouvert</translation>
    </message>
    <message>
        <source>Stapelverarbeitung geöffnet</source>
        <translation>Traitement par lots ouvert</translation>
    </message>
    <message>
        <source>Panoramaviewer geöffnet</source>
        <translation>Visionneuse de panoramas ouverte</translation>
    </message>
    <message>
        <source>EXIF-Informationen geöffnet</source>
        <translation>Informations EXIF ouvertes</translation>
    </message>
    <message>
        <source>Histogramm geöffnet</source>
        <translation>Histogramme ouvert</translation>
    </message>
    <message>
        <source>Vergleichsfenster geöffnet</source>
        <translation>Fenêtre de comparaison ouverte</translation>
    </message>
    <message>
        <source>RAW-Entwicklung geöffnet</source>
        <translation>Développement RAW ouvert</translation>
    </message>
    <message>
        <source>Kratzer &amp; Sensorfehlerkorrektur geöffnet</source>
        <translation>Correction des rayures &amp; défauts du capteur ouverte</translation>
    </message>
    <message>
        <source>lokale Anpassungen geöffnet</source>
        <translation>Réglages locaux ouverts</translation>
    </message>
    <message>
        <source>Farbmodul geöffnet</source>
        <translation>Module couleur ouvert</translation>
    </message>
    <message>
        <source>Verlaufs-Browser geöffnet</source>
        <translation>Navigateur d&apos;historique ouvert</translation>
    </message>
    <message>
        <source>Grenzpixelanzeige angesehen</source>
        <translation>Affichage des pixels écrêtés consulté</translation>
    </message>
    <message>
        <source>Einstellungen geöffnet</source>
        <translation>Préférences ouvertes</translation>
    </message>
    <message>
        <source>Benchmark geöffnet</source>
        <translation>Test de performance ouvert</translation>
    </message>
    <message>
        <source>Hilfe geöffnet</source>
        <translation>Aide ouverte</translation>
    </message>
    <message>
        <source>Homepage aufgerufen</source>
        <translation>Site web consulté</translation>
    </message>
    <message>
        <source>About Fenster angezeigt</source>
        <translation>Fenêtre À propos affichée</translation>
    </message>
    <message>
        <source>Fenster zurückgesetzt</source>
        <translation>Disposition des fenêtres réinitialisée</translation>
    </message>
    <message>
        <source>Zusatzfunktionen</source>
        <translation>Fonctions supplémentaires</translation>
    </message>
    <message>
        <source>Eingangsbilddaten zugeschnitten</source>
        <translation>Images sources recadrées</translation>
    </message>
    <message>
        <source>Belichtungsreihe horizontal gespiegelt</source>
        <translation>Série retournée horizontalement</translation>
    </message>
    <message>
        <source>Belichtungsreihe vertikal gespiegelt</source>
        <translation>Série retournée verticalement</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach links rotiert</source>
        <translation>Série pivotée vers la gauche</translation>
    </message>
    <message>
        <source>Belichtungsreihe nach rechts rotiert</source>
        <translation>Série pivotée vers la droite</translation>
    </message>
</context>
<context>
    <name>WindowsRegistryHelper</name>
    <message>
        <source>Lumora Quorvane Projektdatei</source>
        <translation>Fichier de projet Lumora Quorvane</translation>
    </message>
</context>
<context>
    <name>HDRExposureDockWidget</name>
    <message>
        <source>HDR WeightPresets</source>
        <translation>Préréglages de pondération HDR</translation>
    </message>
    <message>
        <source>tooltip HDRWeightPreset Groupbox</source>
        <translation>Préréglages des poids globaux des images de la série</translation>
    </message>
    <message>
        <source>HDR WeightPreset custom</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>HDR WeightPreset equal</source>
        <translation>Égal</translation>
    </message>
    <message>
        <source>HDR WeightPreset Luminance</source>
        <translation>Selon la luminance</translation>
    </message>
    <message>
        <source>HDR WeightPreset Congruence</source>
        <translation>Selon la concordance</translation>
    </message>
    <message>
        <source>HDR WeightPreset LuminanceCongruence</source>
        <translation>Selon la luminance et la concordance</translation>
    </message>
    <message>
        <source>tooltip Belichtungsreihenbild an/aus</source>
        <translation>Activer ou désactiver cette image de la série</translation>
    </message>
    <message numerus="yes">
        <source>Belichtungsreihe mit %n Bild(ern)</source>
        <translation>
            <numerusform>Série d'expositions avec %n image(s)</numerusform>
            <numerusform>Série d'expositions avec %n image(s)</numerusform>
        </translation>
    </message>
    <message>
        <source>Belichtungsreihe</source>
        <translation>Série d'expositions</translation>
    </message>
    <message>
        <source>HDRExposureDockWidget lumora</source>
        <translation>La série d'expositions : la première image avec son interrupteur, son poids et sa valeur d'exposition.</translation>
    </message>
</context>
<context>
    <name>HDRExposureGroupBox</name>
    <message>
        <source>tooltip Belichtungsreihenbild</source>
        <translation>Afficher cette image dans l'aperçu</translation>
    </message>
    <message>
        <source>tooltip Gewichtungsbild</source>
        <translation>Afficher la carte de pondération dans l'aperçu</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferImage Button</source>
        <translation>Transmettre l'image au pinceau sélectif</translation>
    </message>
    <message>
        <source>tooltip HDR Fusion SelectivePainter TransferMask Button</source>
        <translation>Transmettre la carte de pondération comme masque au pinceau sélectif</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Maître</translation>
    </message>
    <message>
        <source>Synthetisch</source>
        <translation>Synthétique</translation>
    </message>
    <message>
        <source>tooltip Synthetisch checkbox</source>
        <translation>Créer une image synthétique à partir de celle-ci</translation>
    </message>
    <message>
        <source>Bild entfernen</source>
        <translation>Retirer l'image</translation>
    </message>
    <message>
        <source>Globales Gewicht</source>
        <translation>Poids global</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>tooltip Global weight slider</source>
        <translation>Part de cette image dans l'image HDR</translation>
    </message>
    <message>
        <source>Belichtungswert</source>
        <translation>Valeur d'exposition</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>tooltip EV slider</source>
        <translation>Valeur d'exposition de cette image</translation>
    </message>
    <message>
        <source>Löschen nicht möglich</source>
        <translation>Suppression impossible</translation>
    </message>
    <message>
        <source>Dieses Bild kann nicht gelöscht werden, da es momentan das einzig aktive Bild ist.</source>
        <translation>Cette image ne peut pas être supprimée, car c'est actuellement la seule image active.</translation>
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
        <translation>Barre d&apos;espace pour arrêter</translation>
    </message>
    <message>
        <source>Vorschaubilder werden erzeugt</source>
        <translation>Création des vignettes</translation>
    </message>
    <message>
        <source>Bitte einen Moment Geduld</source>
        <translation>Veuillez patienter un instant</translation>
    </message>
    <message>
        <source>Galerie wird erstellt</source>
        <translation>Création de la galerie</translation>
    </message>
    <message>
        <source>ESC zum abbrechen</source>
        <translation>Échap pour annuler</translation>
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
        <translation>secondes</translation>
    </message>
    <message>
        <source>verbleibende Berechnungszeit</source>
        <translation>temps de calcul restant</translation>
    </message>
</context>
<context>
    <name>HDRPresetGroupBox</name>
    <message>
        <source>Favourit</source>
        <translation>Favori</translation>
    </message>
    <message>
        <source>Duplizieren</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Einstellungen speichern</source>
        <translation>Enregistrer les réglages</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Suchfilter setzen</source>
        <translation>Définir le filtre de recherche</translation>
    </message>
    <message>
        <source>Voreinstellung kopieren</source>
        <translation>Copier le préréglage</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Saisissez un nom :</translation>
    </message>
    <message>
        <source>Kopie</source>
        <translation>Copie</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Voreinstellung umbenennen</source>
        <translation>Renommer le préréglage</translation>
    </message>
    <message>
        <source>Vergeben sie einen neuen Namen:</source>
        <translation>Saisissez un nouveau nom :</translation>
    </message>
    <message>
        <source>Vergeben Sie einen Suchfilter für diese Voreinstellung.</source>
        <translation>Saisissez un filtre de recherche pour ce préréglage.</translation>
    </message>
    <message>
        <source>Voreinstellung zurücksetzen</source>
        <translation>Réinitialiser le préréglage</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich zurückgesetzt werden?</source>
        <translation>Voulez-vous vraiment réinitialiser le préréglage « %1 » ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Voreinstellung löschen</source>
        <translation>Supprimer le préréglage</translation>
    </message>
    <message>
        <source>Soll die Voreinstellung &quot;%1&quot; wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer le préréglage « %1 » ?</translation>
    </message>
</context>
<context>
    <name>HDRPresetsDockWidget</name>
    <message>
        <source>Alle</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>Nassplatte</source>
        <translation>Plaque humide</translation>
    </message>
    <message>
        <source>Rollfilm</source>
        <translation>Pellicule</translation>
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
        <translation>Appareil de poche</translation>
    </message>
    <message>
        <source>Alte Zeitung</source>
        <translation>Vieux journal</translation>
    </message>
    <message>
        <source>Plastiklinse</source>
        <translation>Objectif en plastique</translation>
    </message>
    <message>
        <source>Lomografie</source>
        <translation>Lomographie</translation>
    </message>
    <message>
        <source>Kamera Obscura</source>
        <translation>Camera obscura</translation>
    </message>
    <message>
        <source>Freestyle</source>
        <translation>Style libre</translation>
    </message>
    <message>
        <source>Fehlbelichtung</source>
        <translation>Mauvaise exposition</translation>
    </message>
    <message>
        <source>Cross Color</source>
        <translation>Couleurs croisées</translation>
    </message>
    <message>
        <source>Favouriten</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Critical error</source>
        <translation>Erreur critique</translation>
    </message>
    <message>
        <source>No post-processing presets found! Please reinstall...</source>
        <translation>Aucun préréglage de post-traitement trouvé ! Veuillez réinstaller...</translation>
    </message>
    <message>
        <source>tooltip Galerie erstellen</source>
        <translation>Créer une galerie HTML de tous les préréglages</translation>
    </message>
    <message>
        <source>tooltip PresetBrowser erstellen</source>
        <translation>Parcourir les préréglages</translation>
    </message>
    <message>
        <source>tooltip Votreinstellungen kombinieren</source>
        <translation>Combiner des préréglages</translation>
    </message>
    <message>
        <source>Preset Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>Tooltip Preset Import</source>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>Tooltip Shop</source>
        <translation>Plus de préréglages dans la boutique</translation>
    </message>
    <message>
        <source>Preset Export</source>
        <translation>Exporter</translation>
    </message>
    <message>
        <source>Tooltip Preset Export</source>
        <translation>Exporter des préréglages</translation>
    </message>
    <message>
        <source>Tooltip PP Preset Suchfilter</source>
        <translation>Rechercher les préréglages par nom ou filtre</translation>
    </message>
    <message>
        <source>Tooltip PP Preset SearchTag Combobox</source>
        <translation>Choisir un filtre de recherche collecté</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox</source>
        <translation>Cliquez sur l'image pour appliquer le préréglage</translation>
    </message>
    <message>
        <source>SearchTag Benutzer</source>
        <translation>Recherche libre</translation>
    </message>
    <message>
        <source>SearchTag leer</source>
        <translation>Aucun filtre</translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget lumora</source>
        <translation>Préréglages : chaque vignette montre l'image actuelle avec son préréglage ; un clic l'applique. </translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetCombiner</source>
        <translation>Le combinateur mélange plusieurs préréglages en un nouveau. </translation>
    </message>
    <message>
        <source>HDRPresetsDockWidget PresetImportExport</source>
        <translation>L'import et l'export échangent des préréglages sous forme de fichiers.</translation>
    </message>
    <message>
        <source>Voreinstellungen</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; existiert nicht.</source>
        <translation>Le préréglage « %1 » n&apos;existe pas.</translation>
    </message>
    <message>
        <source>Die Kopie der Voreinstellung konnte nicht als &quot;%1&quot; gespeichert werden.</source>
        <translation>La copie du préréglage n&apos;a pas pu être enregistrée sous « %1 ».</translation>
    </message>
    <message>
        <source>Die Voreinstellung &quot;%1&quot; konnte nicht gelöscht werden.</source>
        <translation>Le préréglage « %1 » n&apos;a pas pu être supprimé.</translation>
    </message>
    <message>
        <source>Die Reihenfolge der Voreinstellungen konnte nicht gespeichert werden.</source>
        <translation>L&apos;ordre des préréglages n&apos;a pas pu être enregistré.</translation>
    </message>
    <message>
        <source>MyPreset</source>
        <translation>MonPréréglage</translation>
    </message>
    <message>
        <source>Preset exportieren</source>
        <translation>Exporter le préréglage</translation>
    </message>
    <message>
        <source>Die Voreinstellung konnte nicht als &quot;%1&quot; exportiert werden.</source>
        <translation>Le préréglage n&apos;a pas pu être exporté sous « %1 ».</translation>
    </message>
    <message>
        <source>Presets importieren</source>
        <translation>Importer des préréglages</translation>
    </message>
    <message>
        <source>Preset Import Messagetitle</source>
        <translation>Importation de préréglages</translation>
    </message>
    <message>
        <source>Importierte Presets:</source>
        <translation>Préréglages importés :</translation>
    </message>
    <message>
        <source>Bereits vorhandene Presets:</source>
        <translation>Préréglages déjà présents :</translation>
    </message>
    <message>
        <source>Inkompatible Presets:</source>
        <translation>Préréglages incompatibles :</translation>
    </message>
    <message>
        <source>Fehlerhafte Presets:</source>
        <translation>Préréglages défectueux :</translation>
    </message>
    <message>
        <source>Zu Addons gehörende Presets:</source>
        <translation>Préréglages appartenant à des extensions :</translation>
    </message>
    <message>
        <source>Nicht kopierte Presets:</source>
        <translation>Préréglages non copiés :</translation>
    </message>
    <message>
        <source>Leere Auswahl</source>
        <translation>Sélection vide</translation>
    </message>
    <message>
        <source>Aktuell sind keine Voreinstellungen ausgewählt</source>
        <translation>Aucun préréglage n&apos;est sélectionné actuellement</translation>
    </message>
    <message>
        <source>Viele Bilder zur Berechnung</source>
        <translation>Beaucoup d&apos;images à calculer</translation>
    </message>
    <message>
        <source>Aktuell sind sehr viele Voreinstellungen für den Browser aktiv. Wollen Sie diese wirklich berechnen lassen?</source>
        <translation>De très nombreux préréglages sont actifs pour le navigateur. Voulez-vous vraiment les calculer ?</translation>
    </message>
    <message>
        <source>Vorschaumodus?</source>
        <translation>Mode aperçu ?</translation>
    </message>
    <message>
        <source>Soll die Gallerie in der Vorschaugröße erzeugt werden?</source>
        <translation>La galerie doit-elle être créée à la taille de l&apos;aperçu ?</translation>
    </message>
    <message>
        <source>Speicherpfad auswählen</source>
        <translation>Choisir un dossier</translation>
    </message>
    <message>
        <source>Originalbild</source>
        <translation>Image originale</translation>
    </message>
    <message>
        <source>Berechnung abbrechen?</source>
        <translation>Interrompre le calcul ?</translation>
    </message>
    <message>
        <source>Soll die Berechnung der Galerie wirklich abgebrochen werden?</source>
        <translation>Voulez-vous vraiment interrompre la création de la galerie ?</translation>
    </message>
    <message>
        <source>Der Ordner &quot;%1&quot; konnte nicht angelegt werden.</source>
        <translation>Le dossier « %1 » n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <source>Die Galerie &quot;%1&quot; konnte nicht geschrieben werden.</source>
        <translation>La galerie « %1 » n&apos;a pas pu être écrite.</translation>
    </message>
    <message>
        <source>Gallery</source>
        <translation>Galerie</translation>
    </message>
    <message>
        <source>Kamera</source>
        <translation>Appareil photo</translation>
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
        <translation>Grain d'argent</translation>
    </message>
    <message>
        <source>Sommer 1970</source>
        <translation>Été 1970</translation>
    </message>
    <message>
        <source>Verblasst</source>
        <translation>Délavé</translation>
    </message>
    <message>
        <source>Tiefer Himmel</source>
        <translation>Ciel profond</translation>
    </message>
    <message>
        <source>Schnappschuss</source>
        <translation>Instantané</translation>
    </message>
    <message>
        <source>Druckraster</source>
        <translation>Trame d'impression</translation>
    </message>
    <message>
        <source>Lichtleck</source>
        <translation>Fuite de lumière</translation>
    </message>
    <message>
        <source>Satt</source>
        <translation>Saturé</translation>
    </message>
    <message>
        <source>Lochblende</source>
        <translation>Sténopé</translation>
    </message>
    <message>
        <source>Pastell</source>
        <translation>Pastel</translation>
    </message>
    <message>
        <source>Klar</source>
        <translation>Net</translation>
    </message>
    <message>
        <source>Überbelichtet</source>
        <translation>Surexposé</translation>
    </message>
    <message>
        <source>Cross Blau</source>
        <translation>Croisé bleu</translation>
    </message>
</context>
<context>
    <name>PPPresetCategory</name>
    <message>
        <source>user</source>
        <translation>Utilisateur</translation>
    </message>
    <message>
        <source>wetplate</source>
        <translation>Plaque humide</translation>
    </message>
    <message>
        <source>rollfilm</source>
        <translation>Pellicule</translation>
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
        <translation>Appareil de poche</translation>
    </message>
    <message>
        <source>newspaper</source>
        <translation>Vieux journal</translation>
    </message>
    <message>
        <source>holga</source>
        <translation>Objectif en plastique</translation>
    </message>
    <message>
        <source>lomo</source>
        <translation>Lomographie</translation>
    </message>
    <message>
        <source>obscura</source>
        <translation>Camera obscura</translation>
    </message>
    <message>
        <source>freestyle</source>
        <translation>Style libre</translation>
    </message>
    <message>
        <source>faultexposure</source>
        <translation>Mauvaise exposition</translation>
    </message>
    <message>
        <source>crosscolor</source>
        <translation>Couleurs croisées</translation>
    </message>
    <message>
        <source>schwarzweiss, alt</source>
        <translation>noir et blanc, ancien</translation>
    </message>
    <message>
        <source>schwarzweiss, film</source>
        <translation>noir et blanc, film</translation>
    </message>
    <message>
        <source>warm, film</source>
        <translation>chaud, film</translation>
    </message>
    <message>
        <source>blass</source>
        <translation>pâle</translation>
    </message>
    <message>
        <source>himmel, farbe</source>
        <translation>ciel, couleur</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>schwarzweiss, druck</source>
        <translation>noir et blanc, impression</translation>
    </message>
    <message>
        <source>farbe, vignette</source>
        <translation>couleur, vignette</translation>
    </message>
    <message>
        <source>farbe, kontrast</source>
        <translation>couleur, contraste</translation>
    </message>
    <message>
        <source>vignette</source>
        <translation>vignette</translation>
    </message>
    <message>
        <source>farbe, weich</source>
        <translation>couleur, doux</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>farbe, kalt</source>
        <translation>couleur, froid</translation>
    </message>
</context>
<context>
    <name>HDRTMStyleWindow</name>
    <message>
        <source>Select a TMStyle Preset</source>
        <translation>Choisir un style HDR</translation>
    </message>
    <message>
        <source>Welchen HDR-Stil bevorzugen Sie?</source>
        <translation>Quel style HDR préférez-vous ?</translation>
    </message>
    <message>
        <source>TMStyle 1 Name</source>
        <translation>Naturel</translation>
    </message>
    <message>
        <source>TMStyle 2 Name</source>
        <translation>Éclatant</translation>
    </message>
    <message>
        <source>TMStyle 3 Name</source>
        <translation>Pictural</translation>
    </message>
    <message>
        <source>TMStyle 4 Name</source>
        <translation>Dramatique</translation>
    </message>
    <message>
        <source>TMStyle 5 Name</source>
        <translation>Noir et blanc</translation>
    </message>
    <message>
        <source>Tooltip TMStyleButtonPreset auswählen</source>
        <translation>Choisir ce style</translation>
    </message>
</context>
<context>
    <name>HDRTonemappingListWidget</name>
    <message>
        <source>hinzufügen</source>
        <translation>ajouter</translation>
    </message>
</context>
<context>
    <name>HDRPostProcessListWidget</name>
    <message>
        <source>m_pFilterAllAct</source>
        <translation>afficher toutes les catégories</translation>
    </message>
    <message>
        <source>m_pFilterEnhanceAct</source>
        <translation>Amélioration</translation>
    </message>
    <message>
        <source>m_pFilterGeometryAct</source>
        <translation>Géométrie</translation>
    </message>
    <message>
        <source>m_pFilterExposureAct</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>m_pFilterColorizeAct</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>m_pFilterSmoothAct</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>m_pFilterArtisticAct</source>
        <translation>Artistique</translation>
    </message>
    <message>
        <source>m_pFilterMaskAct</source>
        <translation>Masque</translation>
    </message>
    <message>
        <source>m_pFilterPanoramaAct</source>
        <translation>seulement ceux adaptés aux panoramas</translation>
    </message>
    <message>
        <source>m_pFilterNoneAct</source>
        <translation>masquer toutes les catégories</translation>
    </message>
</context>
<context>
    <name>_QListWidget</name>
    <message>
        <source>aktivieren</source>
        <translation>activer</translation>
    </message>
    <message>
        <source>deaktivieren</source>
        <translation>désactiver</translation>
    </message>
    <message>
        <source>m_pFilterAllActivateAct</source>
        <translation>tout activer</translation>
    </message>
    <message>
        <source>m_pFilterAllToggleAct</source>
        <translation>activer jusqu&apos;à celui-ci</translation>
    </message>
    <message>
        <source>m_pFilterAllSingleAct</source>
        <translation>activer seulement celui-ci</translation>
    </message>
    <message>
        <source>m_pFilterAllDeactivateAct</source>
        <translation>tout désactiver</translation>
    </message>
    <message>
        <source>kopieren</source>
        <translation>copier</translation>
    </message>
    <message>
        <source>zurücksetzen</source>
        <translation>réinitialiser</translation>
    </message>
    <message>
        <source>zum Listenanfang</source>
        <translation>en tête de liste</translation>
    </message>
    <message>
        <source>zum Listenende</source>
        <translation>en fin de liste</translation>
    </message>
    <message>
        <source>entfernen</source>
        <translation>supprimer</translation>
    </message>
    <message>
        <source>alle entfernen</source>
        <translation>tout supprimer</translation>
    </message>
</context>
<context>
    <name>PPOperators.xml</name>
    <message>
        <source>tooltip LI StructureLight Position</source>
        <translation>Texture (lumière) : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>hcoh</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Leuchten</source>
        <translation>Flou directionnel : règle « Lueur », de mat à éclatant.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale cya</source>
        <translation>Conversion en niveaux de gris : règle « Part de cyan ».</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Winkel</source>
        <translation>Rotation : règle « Angle », de gauche à droite.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Schärfe</source>
        <translation>Vignetage : règle « Netteté », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Qualität</source>
        <translation>Netteté de la luminance (HD) : règle « Qualité », de 1 à 10.</translation>
    </message>
    <message>
        <source>Farbfilter</source>
        <translation>Filtre de couleur</translation>
    </message>
    <message>
        <source>manueller Schwarz/Weißpunkt</source>
        <translation>Point noir/blanc manuel</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Farbe</source>
        <translation>Tilt-shift : règle « Couleur », de faible à fort.</translation>
    </message>
    <message>
        <source>Farbdynamik</source>
        <translation>Dynamique des couleurs</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>hell</source>
        <translation>clair</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Weißpunkt</source>
        <translation>Masque – Min/max : règle « Point blanc ».</translation>
    </message>
    <message>
        <source>Lichtschein</source>
        <translation>Reflet d’objectif</translation>
    </message>
    <message>
        <source>Maske glätten</source>
        <translation>Lisser le masque</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Vignette</source>
        <translation>Texture (vignette) : règle « Vignette », de clair à sombre.</translation>
    </message>
    <message>
        <source>Schärfe</source>
        <translation>Netteté</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>tooltip CO Farbtemperatur Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>heller</source>
        <translation>plus clair</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Zentrum</source>
        <translation>Style photo : Lomo : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Unschärfe</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Radius</source>
        <translation>Contraste local : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>Dynamik</source>
        <translation>Vibrance</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Vertikal</source>
        <translation>Corriger la perspective : règle « Vertical ».</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Sättigung</source>
        <translation>Texture (double exposition) : règle « Saturation ».</translation>
    </message>
    <message>
        <source>grob</source>
        <translation>grossier</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>hoch</source>
        <translation>élevé</translation>
    </message>
    <message>
        <source>Fotostil: Lomo</source>
        <translation>Style photo : Lomo</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Winkel</source>
        <translation>Redresser l’horizon : règle « Minutes d’arc », de gauche à droite.</translation>
    </message>
    <message>
        <source>Weiß</source>
        <translation>Blanc</translation>
    </message>
    <message>
        <source>Streckung</source>
        <translation>Étirement</translation>
    </message>
    <message>
        <source>dunkler</source>
        <translation>plus sombre</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Farbton</source>
        <translation>Virage sépia : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>gerichtete Weichzeichnung</source>
        <translation>Flou directionnel</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Struktur (Licht)</source>
        <translation>Texture (lumière)</translation>
    </message>
    <message>
        <source>Schärfegrenze</source>
        <translation>Limite de netteté</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Unschärfe</source>
        <translation>Texture (pierre) : règle « Flou », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Radius</source>
        <translation>Tilt-shift : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>50% grau</source>
        <translation>gris 50 %</translation>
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
        <translation>Palette de couleurs</translation>
    </message>
    <message>
        <source>Seitenverhältnis</source>
        <translation>Rapport d’aspect</translation>
    </message>
    <message>
        <source>Maske - Mitteltöne</source>
        <translation>Masque – Tons moyens</translation>
    </message>
    <message>
        <source>stark</source>
        <translation>fort</translation>
    </message>
    <message>
        <source>Maske - Hauttöne schützen</source>
        <translation>Masque – Protéger les tons chair</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Blau</source>
        <translation>Ajuster les teintes : règle « Bleu », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Orange</source>
        <translation>Palette de couleurs : règle « Orange », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Violett</source>
        <translation>Ajuster les teintes : règle « Violet », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Details</source>
        <translation>Filtre polarisant : règle « Détails », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Zoom</source>
        <translation>Airbag : règle « Zoom », de 1:1 à 2×.</translation>
    </message>
    <message>
        <source>tooltip Geometry</source>
        <translation>La zone de l’image sur laquelle agit cette étape.</translation>
    </message>
    <message>
        <source>Graustufenumwandlung</source>
        <translation>Conversion en niveaux de gris</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Magenta</source>
        <translation>Palette de couleurs : règle « Magenta », de faible à fort.</translation>
    </message>
    <message>
        <source>an</source>
        <translation>activé</translation>
    </message>
    <message>
        <source>bleichen</source>
        <translation>blanchir</translation>
    </message>
    <message>
        <source>Weicher Kontrast</source>
        <translation>Contraste doux</translation>
    </message>
    <message>
        <source>tooltip SM Warp Länge</source>
        <translation>Déformation : règle « Longueur », de court à long.</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Intensität</source>
        <translation>Style photo : Lomo : règle « Intensité ».</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Körnung</source>
        <translation>Style photo : Lomo : règle « Grain ».</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Rot</source>
        <translation>Palette de couleurs : règle « Rouge », de faible à fort.</translation>
    </message>
    <message>
        <source>rund</source>
        <translation>rond</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Helligkeit</source>
        <translation>Luminosité, contraste, gamma : règle « Luminosité ».</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Glättung</source>
        <translation>Ajouter du grain : règle « Lissage ».</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Position</source>
        <translation>Vignetage : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Weißpunkt</source>
        <translation>Point blanc</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail NonDetails</source>
        <translation>Masque – Hors détails : règle « Hors détails ».</translation>
    </message>
    <message>
        <source>Weiche Details</source>
        <translation>Détails doux</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Länge</source>
        <translation>Flou vertical : ligne « Longueur » : faites-la glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Folie</source>
        <translation>Film plastique</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Länge</source>
        <translation>Hachures : règle « Longueur », de court à long.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Farbton</source>
        <translation>Erreur d’exposition : règle « Teinte ».</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Farbabstand</source>
        <translation>Psychédélique : règle « Écart de couleur ».</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Leuchten</source>
        <translation>Flou vertical : règle « Lueur », de mat à éclatant.</translation>
    </message>
    <message>
        <source>Prägung</source>
        <translation>Relief</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Winkel</source>
        <translation>Bokeh : règle « Angle », de gauche à droite.</translation>
    </message>
    <message>
        <source>schmal</source>
        <translation>étroit</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Schärfe</source>
        <translation>Flou préservant les contours : règle « Netteté », de net à doux.</translation>
    </message>
    <message>
        <source>Maske - Verlauf</source>
        <translation>Masque – Dégradé</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Typ</source>
        <translation>Texture (poussière) : règle « Type ».</translation>
    </message>
    <message>
        <source>tooltip SM Focus Weichzeichnung</source>
        <translation>Mise au point : règle « Flou », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale pur</source>
        <translation>Conversion en niveaux de gris : règle « Part de violet ».</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Magenta</source>
        <translation>Correction du blanc : règle « Magenta ».</translation>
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
        <translation>Texture (double exposition)</translation>
    </message>
    <message>
        <source>Schwarz</source>
        <translation>Noir</translation>
    </message>
    <message>
        <source>tooltip GE AddFrame Zentrum</source>
        <translation>Réduire le sujet : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Schatten abschneiden</source>
        <translation>Écrêter les ombres</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Intensität</source>
        <translation>Similigravure : règle « Intensité ».</translation>
    </message>
    <message>
        <source>Entrauschen Farbwolken</source>
        <translation>Réduire les taches de couleur</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Stärke</source>
        <translation>Luminosité des couleurs : règle « Intensité ».</translation>
    </message>
    <message>
        <source>stop:0 #ffffff, stop:1 #7f7f7f</source>
        <translation>stop:0 #ffffff, stop:1 #7f7f7f</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Grün</source>
        <translation>Palette de couleurs : règle « Vert », de faible à fort.</translation>
    </message>
    <message>
        <source>Brechung</source>
        <translation>Réfraction</translation>
    </message>
    <message>
        <source>Polfilter</source>
        <translation>Filtre polarisant</translation>
    </message>
    <message>
        <source>Fokus</source>
        <translation>Mise au point</translation>
    </message>
    <message>
        <source>Farbkanal Weichzeichnung</source>
        <translation>Flou par canal de couleur</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Zufall</source>
        <translation>Dissolution : règle « Aléatoire ».</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Zentrum</source>
        <translation>Style photo : Holga : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Radius</source>
        <translation>Débruiter le ciel : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip SM Warp Zentrum</source>
        <translation>Déformation : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Halftone</source>
        <translation>Similigravure</translation>
    </message>
    <message>
        <source>tooltip LI manualbw Schwarzpunkt</source>
        <translation>Point noir/blanc manuel : règle « Point noir », de noir à gris 50 %.</translation>
    </message>
    <message>
        <source>Raute</source>
        <translation>Losange</translation>
    </message>
    <message>
        <source>Abstufungen</source>
        <translation>Niveaux</translation>
    </message>
    <message>
        <source>Maske - Schatten</source>
        <translation>Masque – Ombres</translation>
    </message>
    <message>
        <source>klein</source>
        <translation>petit</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip SM Warp Leuchten</source>
        <translation>Déformation : règle « Lueur », de mat à éclatant.</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>weiß</source>
        <translation>blanc</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Intensität</source>
        <translation>Reflet : règle « Intensité ».</translation>
    </message>
    <message>
        <source>tooltip CO Farbtemperatur Temperatur</source>
        <translation>Température de couleur : règle « Température », de froid à chaud.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>Weichzeichnung</source>
        <translation>Flou</translation>
    </message>
    <message>
        <source>Ränder</source>
        <translation>Bords</translation>
    </message>
    <message>
        <source>Vignettierung</source>
        <translation>Vignetage</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Radius</source>
        <translation>Dissolution : règle « Rayon ».</translation>
    </message>
    <message>
        <source>Bildleuchten</source>
        <translation>Lueur de l’image</translation>
    </message>
    <message>
        <source>Gelb-Blau</source>
        <translation>Jaune–Bleu</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale yel</source>
        <translation>Conversion en niveaux de gris : règle « Part de jaune ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>Kompression</source>
        <translation>Compression</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Luminanz</source>
        <translation>Masque – Luminance : règle « Luminance ».</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>Himmelblau</source>
        <translation>Bleu ciel</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Farbleuchtkraft</source>
        <translation>Luminosité des couleurs</translation>
    </message>
    <message>
        <source>tooltip GE Airbag position</source>
        <translation>Airbag : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Stärke</source>
        <translation>Réduire les taches de couleur : règle « Intensité », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip LayerEffekt Combo</source>
        <translation>Choisit comment le résultat de cette étape se mélange à l’image.</translation>
    </message>
    <message>
        <source>Spiegelung links-rechts</source>
        <translation>Miroir gauche–droite</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Zentrum</source>
        <translation>Corriger la perspective : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zentrum</source>
        <translation>Redresser l’horizon : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Mitteltöne</source>
        <translation>Tons moyens</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Lichter</source>
        <translation>Texture (virage) : règle « Hautes lumières », de clair à blanchir.</translation>
    </message>
    <message>
        <source>Farbabstand</source>
        <translation>Écart de couleur</translation>
    </message>
    <message>
        <source>Farbverlauf</source>
        <translation>Dégradé de couleur</translation>
    </message>
    <message>
        <source>Dither (Floyd Steinberg)</source>
        <translation>Tramage (Floyd-Steinberg)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>Lila</source>
        <translation>Pourpre</translation>
    </message>
    <message>
        <source>Fotostil: Holga</source>
        <translation>Style photo : Holga</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Stärke</source>
        <translation>Répartition de la lumière en bordure : règle « Intensité », de clair à sombre.</translation>
    </message>
    <message>
        <source>Maske invertieren</source>
        <translation>Inverser le masque</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Körnung</source>
        <translation>Style photo : Holga : règle « Grain ».</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Königsblau</source>
        <translation>Palette de couleurs : règle « Bleu roi », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Intensität</source>
        <translation>Texture (virage) : règle « Intensité ».</translation>
    </message>
    <message>
        <source>kantenerhaltende Weichzeichnung</source>
        <translation>Flou préservant les contours</translation>
    </message>
    <message>
        <source>viele</source>
        <translation>nombreux</translation>
    </message>
    <message>
        <source>Körnung</source>
        <translation>Grain</translation>
    </message>
    <message>
        <source>Königsblau</source>
        <translation>Bleu roi</translation>
    </message>
    <message>
        <source>Detailgröße</source>
        <translation>Taille des détails</translation>
    </message>
    <message>
        <source>tooltip CO StyleLomo Helligkeit</source>
        <translation>Style photo : Lomo : règle « Luminosité ».</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Helligkeit</source>
        <translation>Dégradé de luminosité : règle « Luminosité », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Winkel</source>
        <translation>Texture (pierre) : règle « Angle », de normal à droite.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Farbton</source>
        <translation>Filtre de couleur : règle « Teinte », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>Zufall</source>
        <translation>Aléatoire</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Helligkeit</source>
        <translation>Style photo : Holga : règle « Luminosité ».</translation>
    </message>
    <message>
        <source>Nebel reduzieren</source>
        <translation>Réduire la brume</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Ränder</source>
        <translation>Exposer le centre : règle « Bords », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>Erosion</source>
        <translation>Érosion</translation>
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
        <translation>Texture (vignette) : règle « Arrondi », de normal à élevé.</translation>
    </message>
    <message>
        <source>Maske - Details</source>
        <translation>Masque – Détails</translation>
    </message>
    <message>
        <source>Violettanteil</source>
        <translation>Part de violet</translation>
    </message>
    <message>
        <source>Struktur (Staub)</source>
        <translation>Texture (poussière)</translation>
    </message>
    <message>
        <source>Aspekt</source>
        <translation>Aspect</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Detail</source>
        <translation>Détails doux : règle « Détails », de faible à élevé.</translation>
    </message>
    <message>
        <source>dunkel</source>
        <translation>sombre</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain ISO</source>
        <translation>Grain argentique : règle « ISO ».</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Zoom</source>
        <translation>Corriger la perspective : règle « Zoom », de 1:1 à 2×.</translation>
    </message>
    <message>
        <source>automatischer Schwarz/Weißpunkt</source>
        <translation>Point noir/blanc automatique</translation>
    </message>
    <message>
        <source>tooltip CO CA Schärfe</source>
        <translation>Corriger les aberrations chromatiques : règle « Netteté », de faible à fort.</translation>
    </message>
    <message>
        <source>Belichtungsfehler</source>
        <translation>Erreur d’exposition</translation>
    </message>
    <message>
        <source>rechts drehen</source>
        <translation>tourner à droite</translation>
    </message>
    <message>
        <source>gering</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>Maske - organisches Grün</source>
        <translation>Masque – Vert naturel</translation>
    </message>
    <message>
        <source>Lichtquelle</source>
        <translation>Source lumineuse</translation>
    </message>
    <message>
        <source>Maske - Lichter</source>
        <translation>Masque – Hautes lumières</translation>
    </message>
    <message>
        <source>tooltip LI LS anpassen Schatten anpassen</source>
        <translation>Ajuster hautes lumières/ombres : règle « Ajuster les ombres », de plus sombre à plus clair.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Strahlen</source>
        <translation>Reflet d’objectif : règle « Rayons », de peu à 50.</translation>
    </message>
    <message>
        <source>tooltip GE VerMirror Richtung</source>
        <translation>Miroir haut–bas : règle « Direction », de haut à bas.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Entfärbung</source>
        <translation>Filtre de couleur : règle « Désaturation », de coloré à incolore.</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Vert</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Rot</source>
        <translation>Décalage chromatique : règle « Rouge », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI LightShadow Lichter anpassen</source>
        <translation>Ajuster hautes lumières/ombres : règle « Ajuster les hautes lumières », de plus sombre à plus clair.</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Glättung</source>
        <translation>Détails doux : règle « Lissage », de dur à doux.</translation>
    </message>
    <message>
        <source>tooltip CO Farbtonhinzumischen Farbton</source>
        <translation>Mélanger une teinte : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>Maske anzeigen</source>
        <translation>Afficher le masque</translation>
    </message>
    <message>
        <source>Dichte</source>
        <translation>Densité</translation>
    </message>
    <message>
        <source>tooltip CO CA Radius</source>
        <translation>Corriger les aberrations chromatiques : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Zoom</source>
        <translation>Rotation : règle « Zoom », de 1:1 à 2×.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>Abdunkeln</source>
        <translation>Assombrir</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Lila</source>
        <translation>Palette de couleurs : règle « Pourpre », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Aura</source>
        <translation>Erreur d’exposition : règle « Aura ».</translation>
    </message>
    <message>
        <source>Schatten anpassen</source>
        <translation>Ajuster les ombres</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Größe</source>
        <translation>Grain argentique : règle « Taille ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>Cyan-Rot</source>
        <translation>Cyan–Rouge</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>Rahmen</source>
        <translation>Cadre</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Gelb-Blau</source>
        <translation>Balance des couleurs : règle « Jaune–Bleu », de Jaune à Bleu.</translation>
    </message>
    <message>
        <source>Größe</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Toleranz</source>
        <translation>Tolérance</translation>
    </message>
    <message>
        <source>Kontrast</source>
        <translation>Contraste</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Schärfe</source>
        <translation>Similigravure : règle « Netteté ».</translation>
    </message>
    <message>
        <source>tooltip LI LS anpassen Schatten abschneiden</source>
        <translation>Ajuster hautes lumières/ombres : règle « Écrêter les ombres », de noir à gris 50 %.</translation>
    </message>
    <message>
        <source>Licht/Schatten anpassen</source>
        <translation>Ajuster hautes lumières/ombres</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Detailtiefe</source>
        <translation>Couleurs pastel : règle « Profondeur des détails », de plat à profond.</translation>
    </message>
    <message>
        <source>Farbbalance</source>
        <translation>Balance des couleurs</translation>
    </message>
    <message>
        <source>stop:0 #bfbfbf, stop:1 #bf5f5f</source>
        <translation>stop:0 #bfbfbf, stop:1 #bf5f5f</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Cyan-Rot</source>
        <translation>Balance des couleurs : règle « Cyan–Rouge », de Cyan à Rouge.</translation>
    </message>
    <message>
        <source>tooltip GE VerMirror Position</source>
        <translation>Miroir haut–bas : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Farbton</source>
        <translation>Texture (papier) : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>Linsenkorrektur</source>
        <translation>Correction d’objectif</translation>
    </message>
    <message>
        <source>tooltip CO GaussSmooth Radius</source>
        <translation>Flou gaussien : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>idx1</source>
        <translation>idx1</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Radius</source>
        <translation>Aura : règle « Rayon », de net à doux.</translation>
    </message>
    <message>
        <source>Posterize</source>
        <translation>Postérisation</translation>
    </message>
    <message>
        <source>Helligkeit</source>
        <translation>Luminosité</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Größe</source>
        <translation>Erreur d’exposition : règle « Taille ».</translation>
    </message>
    <message>
        <source>farbig</source>
        <translation>coloré</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Radius</source>
        <translation>Règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Stärke</source>
        <translation>Ajouter du grain : règle « Grain ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip CO ColorBalance Magenta-Grün</source>
        <translation>Balance des couleurs : règle « Magenta–Vert », de Magenta à Vert.</translation>
    </message>
    <message>
        <source>schwach</source>
        <translation>faible</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Details</source>
        <translation>Film plastique : règle « Détails », de fin à grossier.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Sättigung</source>
        <translation>Masque – Saturation : règle « Saturation ».</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Kontrast</source>
        <translation>Luminosité, contraste, gamma : règle « Contraste ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Radius</source>
        <translation>Masque – Vignette : règle « Rayon », de petit à grand.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Sättigung</source>
        <translation>Texture (virage) : règle « Saturation ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Weichheit</source>
        <translation>Dégradé de luminosité : règle « Douceur », de dur à doux.</translation>
    </message>
    <message>
        <source>farblos</source>
        <translation>incolore</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Spiegelung</source>
        <translation>Reflet</translation>
    </message>
    <message>
        <source>Entrauschen (Farbe)</source>
        <translation>Réduction du bruit (couleur)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Schärfe</source>
        <translation>Relief doux : règle « Netteté », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Maskierung</source>
        <translation>Règle « Bas », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Luminanz</source>
        <translation>Masque – Courbe tonale : courbe « Luminance » : cliquez et faites glisser pour la modeler.</translation>
    </message>
    <message>
        <source>Farbton hinzumischen</source>
        <translation>Mélanger une teinte</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Position</source>
        <translation>Dégradé de couleur : ligne « Position » : faites-la glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI Aging Variation</source>
        <translation>Vieillissement : règle « Variation ».</translation>
    </message>
    <message>
        <source>weich</source>
        <translation>doux</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Horizontal</source>
        <translation>Étirement : règle « Horizontal », de étroit à large.</translation>
    </message>
    <message>
        <source>Struktur (Papier)</source>
        <translation>Texture (papier)</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>tooltip CO ColorVibrance Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Schärfe</source>
        <translation>Débruiter le ciel : règle « Netteté », de net à doux.</translation>
    </message>
    <message>
        <source>oben</source>
        <translation>haut</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Gelb</source>
        <translation>Correction du blanc : règle « Jaune ».</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Intensity</source>
        <translation>Lueur néon : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Form</source>
        <translation>Reflet d’objectif : règle « Forme », de Losange à Rectangle.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Farbton</source>
        <translation>Texture (lumière) : règle « Teinte ».</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Richtung</source>
        <translation>Hachures : règle « Direction », de gauche à droite.</translation>
    </message>
    <message>
        <source>Randfarbe</source>
        <translation>Couleur des bords</translation>
    </message>
    <message>
        <source>Qualität</source>
        <translation>Qualité</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Jaune</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Gelb</source>
        <translation>Ajuster les teintes : règle « Jaune », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>Gelbanteil</source>
        <translation>Part de jaune</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Farbton</source>
        <translation>Lueur néon : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>Verzerrung</source>
        <translation>Distorsion</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Schatten</source>
        <translation>Masque – Ombres : règle « Ombres ».</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Weiß</source>
        <translation>Correction du blanc : règle « Blanc », de sombre à clair.</translation>
    </message>
    <message>
        <source>kalt</source>
        <translation>froid</translation>
    </message>
    <message>
        <source>Maske - MinMax</source>
        <translation>Masque – Min/max</translation>
    </message>
    <message>
        <source>tooltip EH Erode Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Seitenverhältnis</source>
        <translation>Vignetage : règle « Rapport d’aspect », de Cercle à Sujet.</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Schärfe</source>
        <translation>Règle « Netteté », de net à doux.</translation>
    </message>
    <message>
        <source>tooltip LI Halftone Größe</source>
        <translation>Similigravure : règle « Taille », de petit à grand.</translation>
    </message>
    <message>
        <source>hart</source>
        <translation>dur</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Spiegelung</source>
        <translation>Texture (projection) : règle « Reflet », de désactivé à activé.</translation>
    </message>
    <message>
        <source>Typ</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Mitte</source>
        <translation>Exposer le centre : règle « Centre », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip CO ColorFilter Intensity</source>
        <translation>Filtre de couleur : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>Warp</source>
        <translation>Déformation</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Radius</source>
        <translation>Flou par canal de couleur : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Position</source>
        <translation>Texture (double exposition) : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Lichtquelle</source>
        <translation>Reflet d’objectif : point « Source lumineuse » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Leuchten</source>
        <translation>Lueur</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale grn</source>
        <translation>Conversion en niveaux de gris : règle « Part de vert ».</translation>
    </message>
    <message>
        <source>Hauttöne</source>
        <translation>Tons chair</translation>
    </message>
    <message>
        <source>tooltip CO ColorVibrance Dynamik</source>
        <translation>Dynamique des couleurs : règle « Vibrance ».</translation>
    </message>
    <message>
        <source>Maske entfernen</source>
        <translation>Supprimer le masque</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Glättung</source>
        <translation>Contraste doux : règle « Lissage », de faible à fort.</translation>
    </message>
    <message>
        <source>Schärfen</source>
        <translation>Accentuer la netteté</translation>
    </message>
    <message>
        <source>Struktur (Projektion)</source>
        <translation>Texture (projection)</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Abdunkeln</source>
        <translation>Aura : règle « Assombrir », de clair à sombre.</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Intensität</source>
        <translation>Dégradé de couleur : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Feinheit</source>
        <translation>Texture (pierre) : règle « Finesse », de grossier à fin.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Schwarz</source>
        <translation>Correction du blanc : règle « Noir », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Zufall</source>
        <translation>Grain argentique : règle « Aléatoire ».</translation>
    </message>
    <message>
        <source>Luminanz addieren</source>
        <translation>Ajouter la luminance</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Breite</source>
        <translation>Dégradé de couleur : règle « Largeur », de étroit à large.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>Blau</source>
        <translation>Bleu</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Intensität</source>
        <translation>Erreur d’exposition : règle « Intensité ».</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Grün</source>
        <translation>Décalage chromatique : règle « Vert », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Rouge</translation>
    </message>
    <message>
        <source>alt</source>
        <translation>ancien</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Beugung</source>
        <translation>Décalage chromatique : règle « Diffraction », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Farbtonung</source>
        <translation>Relief doux : règle « Virage de couleur », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Mitteltöne</source>
        <translation>Masque – Tons moyens : règle « Tons moyens ».</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Radius</source>
        <translation>Réduction du bruit (bandes) : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Position</source>
        <translation>Texture (vignette) : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Rot-Blau</source>
        <translation>Rouge–Bleu</translation>
    </message>
    <message>
        <source>groß</source>
        <translation>grand</translation>
    </message>
    <message>
        <source>tooltip SM Focus Zentrum</source>
        <translation>Mise au point : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Zufall</source>
        <translation>Texture (poussière) : règle « Aléatoire ».</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Typ</source>
        <translation>Texture (double exposition) : règle « Type ».</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Gamma Korrektur</source>
        <translation>Luminosité, contraste, gamma : règle « Correction gamma ».</translation>
    </message>
    <message>
        <source>Maske - NonDetails</source>
        <translation>Masque – Hors détails</translation>
    </message>
    <message>
        <source>tooltip MA MaskSaturation Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>Präzision</source>
        <translation>Précision</translation>
    </message>
    <message>
        <source>Negativ</source>
        <translation>Négatif</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Stärke</source>
        <translation>Contraste local : règle « Intensité », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip LI BWcorrection Cyan</source>
        <translation>Correction du blanc : règle « Cyan ».</translation>
    </message>
    <message>
        <source>Violett</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Radius</source>
        <translation>Réduire les taches de couleur : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Farbton</source>
        <translation>Grain argentique : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>tooltip SM Focus Radius</source>
        <translation>Mise au point : règle « Rayon », de petit à grand.</translation>
    </message>
    <message>
        <source>tooltip SM VerBlur Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip AR StructureFilmframe Intensität</source>
        <translation>Texture (cadre de film) : règle « Intensité ».</translation>
    </message>
    <message>
        <source>tooltip LI HSL Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Maske - Gradation</source>
        <translation>Masque – Courbe tonale</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Schwarzpunkt</source>
        <translation>Masque – Min/max : règle « Point noir ».</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Typ</source>
        <translation>Texture (projection) : règle « Type ».</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Grünanteil</source>
        <translation>Flou par canal de couleur : règle « Part de vert », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip GE HorMirror Position</source>
        <translation>Miroir gauche–droite : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Gradationskurve</source>
        <translation>Courbe tonale</translation>
    </message>
    <message>
        <source>tooltip LI Aging Alter</source>
        <translation>Vieillissement : règle « Âge », de original à ancien.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Blau</source>
        <translation>Courbe par canal de couleur : courbe « Bleu » : cliquez et faites glisser pour la modeler.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Intensität</source>
        <translation>Réduction du bruit (bandes) : règle « Intensité », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip CO StyleHolga Intensität</source>
        <translation>Style photo : Holga : règle « Intensité ».</translation>
    </message>
    <message>
        <source>Lichter</source>
        <translation>Hautes lumières</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Rot-Grün</source>
        <translation>Mélangeur de canaux : règle « Rouge–Vert », de Rouge à Vert.</translation>
    </message>
    <message>
        <source>tooltip GE AddFrame Zoom</source>
        <translation>Réduire le sujet : règle « Zoom », de réduit de moitié à 1:1.</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Sättigung</source>
        <translation>Erreur d’exposition : règle « Saturation ».</translation>
    </message>
    <message>
        <source>Rot-Grün</source>
        <translation>Rouge–Vert</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale red</source>
        <translation>Conversion en niveaux de gris : règle « Part de rouge ».</translation>
    </message>
    <message>
        <source>tooltip LI LocalContrast Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>Belichtung</source>
        <translation>Exposition</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Breite</source>
        <translation>Tilt-shift : règle « Largeur », de étroit à large.</translation>
    </message>
    <message>
        <source>tooltip AR Border Rundung</source>
        <translation>Cadre : règle « Arrondi », de anguleux à rond.</translation>
    </message>
    <message>
        <source>Kreis</source>
        <translation>Cercle</translation>
    </message>
    <message>
        <source>NonDetails</source>
        <translation>Hors détails</translation>
    </message>
    <message>
        <source>Maskierung</source>
        <translation>Masquage</translation>
    </message>
    <message>
        <source>Glättung</source>
        <translation>Lissage</translation>
    </message>
    <message>
        <source>Rotanteil</source>
        <translation>Part de rouge</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Hauttöne</source>
        <translation>Masque – Tons chair : règle « Tons chair », de peu à nombreux.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Typ</source>
        <translation>Texture (lumière) : règle « Type ».</translation>
    </message>
    <message>
        <source>fein</source>
        <translation>fin</translation>
    </message>
    <message>
        <source>Maske - Farbton</source>
        <translation>Masque – Teinte</translation>
    </message>
    <message>
        <source>tooltip LI DynamicLuminance Kompression</source>
        <translation>Luminosité dynamique : règle « Compression », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip AR StructureFilmframe Typ</source>
        <translation>Texture (cadre de film) : règle « Type ».</translation>
    </message>
    <message>
        <source>Farbkanal Gradation</source>
        <translation>Courbe par canal de couleur</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>Dynamische Helligkeit</source>
        <translation>Luminosité dynamique</translation>
    </message>
    <message>
        <source>leuchtend</source>
        <translation>éclatant</translation>
    </message>
    <message>
        <source>Stärke</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>Schwarzpunkt</source>
        <translation>Point noir</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Kontrast</source>
        <translation>Texture (double exposition) : règle « Contraste ».</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Typ</source>
        <translation>Grain argentique : règle « Type ».</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Blauanteil</source>
        <translation>Flou par canal de couleur : règle « Part de bleu », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Perspektive</source>
        <translation>Texture (projection) : règle « Perspective ».</translation>
    </message>
    <message>
        <source>Farbtemperatur</source>
        <translation>Température de couleur</translation>
    </message>
    <message>
        <source>tooltip GE HorMirror Richtung</source>
        <translation>Miroir gauche–droite : règle « Direction », de gauche à droite.</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Position</source>
        <translation>Exposer le centre : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>solide</source>
        <translation>opaque</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Radius</source>
        <translation>Relief doux : règle « Rayon », de petit à grand.</translation>
    </message>
    <message>
        <source>Solarize</source>
        <translation>Solarisation</translation>
    </message>
    <message>
        <source>Grünanteil</source>
        <translation>Part de vert</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Leuchten</source>
        <translation>Bokeh : règle « Lueur », de faible à fort.</translation>
    </message>
    <message>
        <source>Schärfen Luminance (HD)</source>
        <translation>Netteté de la luminance (HD)</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Position</source>
        <translation>Masque – Dégradé : ligne « Position » : faites-la glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Maske - Vignette</source>
        <translation>Masque – Vignette</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Farbton</source>
        <translation>Relief doux : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Zoom</source>
        <translation>Étirement : règle « Zoom », de 1:1 à 2×.</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Grün</source>
        <translation>Ajuster les teintes : règle « Vert », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Position</source>
        <translation>Texture (poussière) : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Winkel</source>
        <translation>Texture (virage) : règle « Angle ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Zufall</source>
        <translation>Grain fractal : règle « Aléatoire ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Hauttöne</source>
        <translation>Masque – Protéger les tons chair : règle « Tons chair », de peu à nombreux.</translation>
    </message>
    <message>
        <source>Local Contrast</source>
        <translation>Contraste local</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Himmelblau</source>
        <translation>Palette de couleurs : règle « Bleu ciel », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip SM DirBlur Richtung</source>
        <translation>Flou directionnel : ligne « Direction » : faites-la glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Stärke</source>
        <translation>Grain fractal : règle « ISO ».</translation>
    </message>
    <message>
        <source>Temperatur</source>
        <translation>Température</translation>
    </message>
    <message>
        <source>tooltip EH Erode Schärfe</source>
        <translation>Érosion : règle « Netteté », de doux à net.</translation>
    </message>
    <message>
        <source>Alter</source>
        <translation>Âge</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseBanding Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip CO GaussAura Intensität</source>
        <translation>Aura : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>Kreis-Weichzeichnung</source>
        <translation>Flou radial</translation>
    </message>
    <message>
        <source>Maske - Hauttöne</source>
        <translation>Masque – Tons chair</translation>
    </message>
    <message>
        <source>Unten</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Aufloesen</source>
        <translation>Dissolution</translation>
    </message>
    <message>
        <source>Motiv verkleinern</source>
        <translation>Réduire le sujet</translation>
    </message>
    <message>
        <source>tooltip LI SoftContrast Stärke</source>
        <translation>Contraste doux : règle « Intensité », de clair à sombre.</translation>
    </message>
    <message>
        <source>Motiv</source>
        <translation>Sujet</translation>
    </message>
    <message>
        <source>Struktur (Filmrahmen)</source>
        <translation>Texture (cadre de film)</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung position</source>
        <translation>Décalage chromatique : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Intensität</source>
        <translation>Texture (double exposition) : règle « Intensité ».</translation>
    </message>
    <message>
        <source>Sättigung</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>Entrauschen (Banding)</source>
        <translation>Réduction du bruit (bandes)</translation>
    </message>
    <message>
        <source>Entfärbung</source>
        <translation>Désaturation</translation>
    </message>
    <message>
        <source>tooltip CO Sepia Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip GE Perspektive Horizontal</source>
        <translation>Corriger la perspective : règle « Horizontal ».</translation>
    </message>
    <message>
        <source>Winkel</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Sättigung</source>
        <translation>Bokeh : règle « Saturation », de bas à élevé.</translation>
    </message>
    <message>
        <source>Helligkeitsverlauf</source>
        <translation>Dégradé de luminosité</translation>
    </message>
    <message>
        <source>lang</source>
        <translation>long</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Prägung</source>
        <translation>Texture (papier) : règle « Relief », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Zentrum</source>
        <translation>Étirement : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Cyananteil</source>
        <translation>Part de cyan</translation>
    </message>
    <message>
        <source>Fraktales_Korn</source>
        <translation>Grain fractal</translation>
    </message>
    <message>
        <source>schwarz</source>
        <translation>noir</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradation Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>Lichter abschneiden</source>
        <translation>Écrêter les hautes lumières</translation>
    </message>
    <message>
        <source>tooltip LI Aging Farbton</source>
        <translation>Vieillissement : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>Maske - Sättigung</source>
        <translation>Masque – Saturation</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Radius</source>
        <translation>Flou préservant les contours : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>stop:0 #cfcfcf, stop:1 #2f2f2f</source>
        <translation>stop:0 #cfcfcf, stop:1 #2f2f2f</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Typ</source>
        <translation>Erreur d’exposition : règle « Type ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskGradient Ausdehnung</source>
        <translation>Masque – Dégradé : règle « Étendue », de étroit à large.</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Leuchten</source>
        <translation>Flou horizontal : règle « Lueur », de mat à éclatant.</translation>
    </message>
    <message>
        <source>Tonne</source>
        <translation>barillet</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Cyan</source>
        <translation>Ajuster les teintes : règle « Cyan », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>tooltip LI TiltGamma Position</source>
        <translation>Dégradé de luminosité : ligne « Position » : faites-la glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Glättung</source>
        <translation>Répartition de la lumière en bordure : règle « Lissage », de dur à doux.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Twist</source>
        <translation>Rotation : règle « Torsion », de gauche à droite.</translation>
    </message>
    <message>
        <source>tooltip GE Stretch Vertikal</source>
        <translation>Étirement : règle « Vertical », de étroit à large.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Präzision</source>
        <translation>Bokeh : règle « Précision », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Typ</source>
        <translation>Bokeh : règle « Type ».</translation>
    </message>
    <message>
        <source>Zentrum</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Maske - Luminanz</source>
        <translation>Masque – Luminance</translation>
    </message>
    <message>
        <source>tooltip LI AnalogGrain Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip SM HorBlur Länge</source>
        <translation>Flou horizontal : ligne « Longueur » : faites-la glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Twist</source>
        <translation>Torsion</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Farbtonung</source>
        <translation>Virage de couleur</translation>
    </message>
    <message>
        <source>Oben</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Maske - Himmelsfarben</source>
        <translation>Masque – Couleurs du ciel</translation>
    </message>
    <message>
        <source>Organisches Grün</source>
        <translation>Vert naturel</translation>
    </message>
    <message>
        <source>flach</source>
        <translation>plat</translation>
    </message>
    <message>
        <source>tooltip LI ReduceFog Stärke</source>
        <translation>Réduire la brume : règle « Intensité », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI manualbw Weißpunkt</source>
        <translation>Point noir/blanc manuel : règle « Point blanc », de gris 50 % à blanc.</translation>
    </message>
    <message>
        <source>Blauanteil</source>
        <translation>Part de bleu</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>Grün-Blau</source>
        <translation>Vert–Bleu</translation>
    </message>
    <message>
        <source>Chromatische Verschiebung</source>
        <translation>Décalage chromatique</translation>
    </message>
    <message>
        <source>tooltip AR Posterize Abstufungen</source>
        <translation>Postérisation : règle « Niveaux ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskShadows Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Stärke</source>
        <translation>Lueur de l’image : règle « Intensité », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Lichtquelle</source>
        <translation>Relief doux : point « Source lumineuse » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip GE Drehung Zentrum</source>
        <translation>Rotation : point « Centre » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI Borderlight Glättung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Bogenminuten</source>
        <translation>Minutes d’arc</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Grün-Blau</source>
        <translation>Mélangeur de canaux : règle « Vert–Bleu », de Vert à Bleu.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Dichte</source>
        <translation>Texture (poussière) : règle « Densité ».</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Prägung</source>
        <translation>Texture (pierre) : règle « Relief », de faible à élevé.</translation>
    </message>
    <message>
        <source>Struktur (Stein)</source>
        <translation>Texture (pierre)</translation>
    </message>
    <message>
        <source>stop:0 #3f3f3f, stop:1 #bfbfbf</source>
        <translation>stop:0 #3f3f3f, stop:1 #bfbfbf</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Intensität</source>
        <translation>Hachures : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI LightShadow Lichter abschneiden</source>
        <translation>Ajuster hautes lumières/ombres : règle « Écrêter les hautes lumières », de gris 50 % à blanc.</translation>
    </message>
    <message>
        <source>tooltip AR Border Breite</source>
        <translation>Cadre : règle « Largeur », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Horizont</source>
        <translation>Masque – Couleurs du ciel : point « Horizon » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Farbe</source>
        <translation>Couleur</translation>
    </message>
    <message>
        <source>Farbtöne anpassen</source>
        <translation>Ajuster les teintes</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Intensität</source>
        <translation>Vignetage : règle « Intensité », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Detailgröße</source>
        <translation>Couleurs pastel : règle « Taille des détails », de fin à grossier.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Farbton</source>
        <translation>Masque – Teinte : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>original</source>
        <translation>original</translation>
    </message>
    <message>
        <source>tooltip AR Hatching Dichte</source>
        <translation>Hachures : règle « Densité », de faible à élevé.</translation>
    </message>
    <message>
        <source>Alterung</source>
        <translation>Vieillissement</translation>
    </message>
    <message>
        <source>Perspektive</source>
        <translation>Perspective</translation>
    </message>
    <message>
        <source>Himmelfarbe</source>
        <translation>Couleur du ciel</translation>
    </message>
    <message>
        <source>rechts</source>
        <translation>droite</translation>
    </message>
    <message>
        <source>Struktur (Vignette)</source>
        <translation>Texture (vignette)</translation>
    </message>
    <message>
        <source>tooltip CO ColorExchange Rot-Blau</source>
        <translation>Mélangeur de canaux : règle « Rouge–Bleu », de Rouge à Bleu.</translation>
    </message>
    <message>
        <source>Zentrum belichten</source>
        <translation>Exposer le centre</translation>
    </message>
    <message>
        <source>Länge</source>
        <translation>Longueur</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Luminanz addieren</source>
        <translation>Ajoute la luminance de l’image au masque.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSky Himmelsfarben</source>
        <translation>Masque – Couleurs du ciel : règle « Couleurs du ciel », de peu à nombreux.</translation>
    </message>
    <message>
        <source>Magenta</source>
        <translation>Magenta</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Typ</source>
        <translation>Texture (papier) : règle « Type ».</translation>
    </message>
    <message>
        <source>tooltip CO Pastell Stärke</source>
        <translation>Couleurs pastel : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>tief</source>
        <translation>profond</translation>
    </message>
    <message>
        <source>Himmel entrauschen</source>
        <translation>Débruiter le ciel</translation>
    </message>
    <message>
        <source>tooltip GE Linsenkorrektur position</source>
        <translation>Correction d’objectif : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Beugung</source>
        <translation>Diffraction</translation>
    </message>
    <message>
        <source>tooltip MA MaskDetail Details</source>
        <translation>Masque – Détails : règle « Détails ».</translation>
    </message>
    <message>
        <source>Schraffur</source>
        <translation>Hachures</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Largeur</translation>
    </message>
    <message>
        <source>Horizont ausrichten</source>
        <translation>Redresser l’horizon</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Temperatur</source>
        <translation>Lueur de l’image : règle « Température », de froid à chaud.</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Typ</source>
        <translation>Texture (virage) : règle « Type ».</translation>
    </message>
    <message>
        <source>wenige</source>
        <translation>peu</translation>
    </message>
    <message>
        <source>tooltip EH Sharpen Stärke</source>
        <translation>Règle « Intensité », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip CO Whitebalance Farbe</source>
        <translation>Balance des blancs manuelle : choisit la couleur « Couleur ».</translation>
    </message>
    <message>
        <source>Sepia Tönung</source>
        <translation>Virage sépia</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>Variation</translation>
    </message>
    <message>
        <source>Rundung</source>
        <translation>Arrondi</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Schärfe</source>
        <translation>Réduction du bruit de luminance (HD) : règle « Netteté », de net à doux.</translation>
    </message>
    <message>
        <source>50</source>
        <translation>50</translation>
    </message>
    <message>
        <source>Ausdehnung</source>
        <translation>Étendue</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Farbe</source>
        <translation>Filtre polarisant : règle « Couleur », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Sättigung</source>
        <translation>Texture (lumière) : règle « Saturation ».</translation>
    </message>
    <message>
        <source>tooltip AR FaultExposure Winkel</source>
        <translation>Erreur d’exposition : règle « Angle ».</translation>
    </message>
    <message>
        <source>Spreizung</source>
        <translation>Étalement</translation>
    </message>
    <message>
        <source>Kissen</source>
        <translation>coussinet</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Farbton</source>
        <translation>Texture (virage) : règle « Teinte ».</translation>
    </message>
    <message>
        <source>Bokeh</source>
        <translation>Bokeh</translation>
    </message>
    <message>
        <source>Pastellfarben</source>
        <translation>Couleurs pastel</translation>
    </message>
    <message>
        <source>tooltip SM Warp Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>unten</source>
        <translation>bas</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Intensität</source>
        <translation>Reflet d’objectif : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI CenterLight Aspekt</source>
        <translation>Exposer le centre : règle « Aspect », de Cercle à Sujet.</translation>
    </message>
    <message>
        <source>Weiches Relief</source>
        <translation>Relief doux</translation>
    </message>
    <message>
        <source>Feinheit</source>
        <translation>Finesse</translation>
    </message>
    <message>
        <source>Weißkorrektur</source>
        <translation>Correction du blanc</translation>
    </message>
    <message>
        <source>tooltip CO GaussSaturationSmooth Radius</source>
        <translation>Flou gaussien (couleur) : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>Analoges_Korn</source>
        <translation>Grain argentique</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Winkel</source>
        <translation>Reflet : règle « Angle », de 1:1 à plat.</translation>
    </message>
    <message>
        <source>tooltip GE Linsenkorrektur Stärke</source>
        <translation>Correction d’objectif : règle « Intensité », de barillet à coussinet.</translation>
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
        <translation>Film plastique : règle « Transparence », de opaque à Film plastique.</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Brechung</source>
        <translation>Reflet : règle « Réfraction ».</translation>
    </message>
    <message>
        <source>tooltip CO ColorIntensity Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip CO Bloom Radius</source>
        <translation>Lueur de l’image : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>Richtung</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>Entrauschen (Median)</source>
        <translation>Réduction du bruit (médiane)</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Intensität</source>
        <translation>Texture (poussière) : règle « Intensité », de blanc à noir.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Typ</source>
        <translation>Texture (pierre) : règle « Type ».</translation>
    </message>
    <message>
        <source>links drehen</source>
        <translation>tourner à gauche</translation>
    </message>
    <message>
        <source>tooltip LI DynamicLuminance Intensität</source>
        <translation>Luminosité dynamique : règle « Intensité », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip MA MaskColor Toleranz</source>
        <translation>Masque – Teinte : règle « Tolérance », de net à doux.</translation>
    </message>
    <message>
        <source>Radius</source>
        <translation>Rayon</translation>
    </message>
    <message>
        <source>tooltip SM RadialBlur Winkel</source>
        <translation>Flou radial : règle « Angle », de gauche à droite.</translation>
    </message>
    <message>
        <source>tooltip LI StructureStone Position</source>
        <translation>Texture (pierre) : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>scharf</source>
        <translation>net</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung</source>
        <translation>Flou gaussien</translation>
    </message>
    <message>
        <source>Dilatation</source>
        <translation>Dilatation</translation>
    </message>
    <message>
        <source>Intensives Leuchten</source>
        <translation>Lueur intense</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Stärke</source>
        <translation>Reflet d’objectif : règle « Intensité », de faible à élevé.</translation>
    </message>
    <message>
        <source>halbiert</source>
        <translation>réduit de moitié</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Lichter</source>
        <translation>Masque – Hautes lumières : règle « Hautes lumières ».</translation>
    </message>
    <message>
        <source>Körnung hinzufügen</source>
        <translation>Ajouter du grain</translation>
    </message>
    <message>
        <source>tooltip AR Reflection Horizont</source>
        <translation>Reflet : point « Horizon » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Helligkeit Kontrast Gamma</source>
        <translation>Luminosité, contraste, gamma</translation>
    </message>
    <message>
        <source>Iterationen</source>
        <translation>Itérations</translation>
    </message>
    <message>
        <source>chromatische Aberrationen korrigieren</source>
        <translation>Corriger les aberrations chromatiques</translation>
    </message>
    <message>
        <source>tooltip CO Smooth Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip LI BasicTools Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Magenta-Grün</source>
        <translation>Magenta–Vert</translation>
    </message>
    <message>
        <source>tooltip CO HueShift Rot</source>
        <translation>Ajuster les teintes : règle « Rouge », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Rot</source>
        <translation>Courbe par canal de couleur : courbe « Rouge » : cliquez et faites glisser pour la modeler.</translation>
    </message>
    <message>
        <source>tooltip GE Dissolve Glättung</source>
        <translation>Dissolution : règle « Lissage », de dur à doux.</translation>
    </message>
    <message>
        <source>eckig</source>
        <translation>anguleux</translation>
    </message>
    <message>
        <source>horizontale Weichzeichnung</source>
        <translation>Flou horizontal</translation>
    </message>
    <message>
        <source>tooltip CO TiltColor Farbton</source>
        <translation>Dégradé de couleur : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>Drehung</source>
        <translation>Rotation</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Forme</translation>
    </message>
    <message>
        <source>stop:0 #7f7f7f, stop:1 #ffffff</source>
        <translation>stop:0 #7f7f7f, stop:1 #ffffff</translation>
    </message>
    <message>
        <source>vertikale Weichzeichnung</source>
        <translation>Flou vertical</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDouble Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>breit</source>
        <translation>large</translation>
    </message>
    <message>
        <source>kurz</source>
        <translation>court</translation>
    </message>
    <message>
        <source>tooltip MA MaskLuminance Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip LI GradationLagrange Gradationskurve</source>
        <translation>Courbe tonale : courbe « Courbe tonale » : cliquez et faites glisser pour la modeler.</translation>
    </message>
    <message>
        <source>Weichheit</source>
        <translation>Douceur</translation>
    </message>
    <message>
        <source>tooltip CO Farbtonhinzumischen Stärke</source>
        <translation>Mélanger une teinte : règle « Intensité », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip LI StructureVignette Typ</source>
        <translation>Texture (vignette) : règle « Type ».</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Intensität</source>
        <translation>Réduction du bruit (couleur) : règle « Intensité », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>Lichter anpassen</source>
        <translation>Ajuster les hautes lumières</translation>
    </message>
    <message>
        <source>tooltip LI Körnung Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Größe</source>
        <translation>Reflet d’objectif : règle « Taille », de petit à grand.</translation>
    </message>
    <message>
        <source>tooltip LI Greyscale blu</source>
        <translation>Conversion en niveaux de gris : règle « Part de bleu ».</translation>
    </message>
    <message>
        <source>tooltip AR SoftRelief Glättung</source>
        <translation>Relief doux : règle « Lissage », de faible à élevé.</translation>
    </message>
    <message>
        <source>niedrig</source>
        <translation>bas</translation>
    </message>
    <message>
        <source>10</source>
        <translation>10</translation>
    </message>
    <message>
        <source>tooltip MA MaskSkin Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>Schatten</source>
        <translation>Ombres</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Abdunkeln</source>
        <translation>Lueur néon : règle « Assombrir », de clair à sombre.</translation>
    </message>
    <message>
        <source>tooltip GE ChromatischeVerschiebung Blau</source>
        <translation>Décalage chromatique : règle « Bleu », de faible à élevé.</translation>
    </message>
    <message>
        <source>warm</source>
        <translation>chaud</translation>
    </message>
    <message>
        <source>tooltip LI SoftContour Maskierung</source>
        <translation>Répartition de la lumière en bordure : règle « Gauche », de sombre à clair.</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>désactivé</translation>
    </message>
    <message>
        <source>tooltip LI HSL Sättigung</source>
        <translation>Teinte, saturation, exposition : règle « Saturation », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip GE Airbag Stärke</source>
        <translation>Airbag : règle « Distorsion », de aucune à élevé.</translation>
    </message>
    <message>
        <source>tooltip AR Border Randfarbe</source>
        <translation>Cadre : choisit la couleur « Couleur des bords ».</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Glättung</source>
        <translation>Règle « Droite », de sombre à clair.</translation>
    </message>
    <message>
        <source>Strahlen</source>
        <translation>Rayons</translation>
    </message>
    <message>
        <source>tooltip GE Horizon Zoom</source>
        <translation>Redresser l’horizon : règle « Zoom », de 1:1 à 2×.</translation>
    </message>
    <message>
        <source>tooltip EH SkySmooth Color</source>
        <translation>Débruiter le ciel : choisit la couleur « Couleur du ciel ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskVignette Position</source>
        <translation>Masque – Vignette : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>Gamma Korrektur</source>
        <translation>Correction gamma</translation>
    </message>
    <message>
        <source>Farbton Sättigung Belichtung</source>
        <translation>Teinte, saturation, exposition</translation>
    </message>
    <message>
        <source>2-fach</source>
        <translation>2×</translation>
    </message>
    <message>
        <source>tooltip EH DitherFS Intensität</source>
        <translation>Tramage (Floyd-Steinberg) : règle « Intensité », de faible à fort.</translation>
    </message>
    <message>
        <source>Gauss-Weichzeichnung (Farbe)</source>
        <translation>Flou gaussien (couleur)</translation>
    </message>
    <message>
        <source>tooltip EH ColorClouds Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Himmelsfarben</source>
        <translation>Couleurs du ciel</translation>
    </message>
    <message>
        <source>tooltip LI StructureTone Schatten</source>
        <translation>Texture (virage) : règle « Ombres », de profond à blanchir.</translation>
    </message>
    <message>
        <source>links</source>
        <translation>gauche</translation>
    </message>
    <message>
        <source>tooltip LI StructureLight Intensität</source>
        <translation>Texture (lumière) : règle « Intensité ».</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Sättigung</source>
        <translation>Psychédélique : règle « Saturation ».</translation>
    </message>
    <message>
        <source>manueller Weißabgleich</source>
        <translation>Balance des blancs manuelle</translation>
    </message>
    <message>
        <source>Struktur (Tonung)</source>
        <translation>Texture (virage)</translation>
    </message>
    <message>
        <source>tooltip SM BokehBlur Unschärfe</source>
        <translation>Bokeh : règle « Flou », de faible à élevé.</translation>
    </message>
    <message>
        <source>Airbag</source>
        <translation>Airbag</translation>
    </message>
    <message>
        <source>matt</source>
        <translation>mat</translation>
    </message>
    <message>
        <source>tooltip LI StructureProjection Belichtung</source>
        <translation>Texture (projection) : règle « Exposition », de court à long.</translation>
    </message>
    <message>
        <source>Farbkanäle mischen</source>
        <translation>Mélangeur de canaux</translation>
    </message>
    <message>
        <source>Rechts</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>tooltip LI SoftDetail Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip EH Dilate Schärfe</source>
        <translation>Dilatation : règle « Netteté », de doux à net.</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseColor Radius</source>
        <translation>Réduction du bruit (couleur) : règle « Rayon », de faible à élevé.</translation>
    </message>
    <message>
        <source>Entrauschen (Min-Max)</source>
        <translation>Réduction du bruit (min/max)</translation>
    </message>
    <message>
        <source>tooltip CO ColorPalette Gelb</source>
        <translation>Palette de couleurs : règle « Jaune », de faible à fort.</translation>
    </message>
    <message>
        <source>tooltip AR Psycho Farbton</source>
        <translation>Psychédélique : règle « Teinte ».</translation>
    </message>
    <message>
        <source>Neon Leuchten</source>
        <translation>Lueur néon</translation>
    </message>
    <message>
        <source>tooltip AR LensGlow Farbton</source>
        <translation>Reflet d’objectif : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>tooltip AR TiltShift Schärfegrenze</source>
        <translation>Tilt-shift : ligne « Limite de netteté » : faites-la glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip CO DeNoise Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>Perspektive korrigieren</source>
        <translation>Corriger la perspective</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Iteration</source>
        <translation>Grain fractal : règle « Itérations ».</translation>
    </message>
    <message>
        <source>Farbton</source>
        <translation>Teinte</translation>
    </message>
    <message>
        <source>tooltip EH DeNoiseLumHD Qualität</source>
        <translation>Réduction du bruit de luminance (HD) : règle « Qualité », de 1 à 10.</translation>
    </message>
    <message>
        <source>tooltip LI WeighedBW Spreizung</source>
        <translation>Point noir/blanc pondéré : règle « Étalement », de bas à élevé.</translation>
    </message>
    <message>
        <source>tooltip SM NeonLight Softness</source>
        <translation>Lueur néon : règle « Douceur », de faible à élevé.</translation>
    </message>
    <message>
        <source>tooltip CO ChannelSmooth Rotanteil</source>
        <translation>Flou par canal de couleur : règle « Part de rouge », de faible à fort.</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Intensität</source>
        <translation>Intensité</translation>
    </message>
    <message>
        <source>tooltip SM SoftRGBContrast Leuchten</source>
        <translation>Règle « Haut », de sombre à clair.</translation>
    </message>
    <message>
        <source>tooltip CO Polfilter Lichter</source>
        <translation>Filtre polarisant : règle « Hautes lumières », de normal à clair.</translation>
    </message>
    <message>
        <source>Mitte</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Psychedelic</source>
        <translation>Psychédélique</translation>
    </message>
    <message>
        <source>tooltip AR ColorSolarize Stärke</source>
        <translation>Solarisation : règle « Intensité ».</translation>
    </message>
    <message>
        <source>Transparenz</source>
        <translation>Transparence</translation>
    </message>
    <message>
        <source>gewogener Schwarz/Weißpunkt</source>
        <translation>Point noir/blanc pondéré</translation>
    </message>
    <message>
        <source>tooltip MA MaskProtectSkin Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip MA MaskHighlights Maske invertieren</source>
        <translation>Inverse le masque.</translation>
    </message>
    <message>
        <source>tooltip LI HSL Belichtung</source>
        <translation>Teinte, saturation, exposition : règle « Exposition », de bas à élevé.</translation>
    </message>
    <message>
        <source>Randlicht-Verteilung</source>
        <translation>Répartition de la lumière en bordure</translation>
    </message>
    <message>
        <source>tooltip LI HSL Farbton</source>
        <translation>Teinte, saturation, exposition : règle « Teinte », de tourner à gauche à tourner à droite.</translation>
    </message>
    <message>
        <source>tooltip AR Plastics Position</source>
        <translation>Film plastique : point « Position » : faites-le glisser dans l’image à l’endroit voulu.</translation>
    </message>
    <message>
        <source>tooltip LI FraktalesKorn Maskierung</source>
        <translation>Courbe qui règle l’intensité de l’étape selon la luminosité.</translation>
    </message>
    <message>
        <source>tooltip MA MaskMidtones Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip MA MaskGrass Organisches Grün</source>
        <translation>Masque – Vert naturel : règle « Vert naturel ».</translation>
    </message>
    <message>
        <source>tooltip LI StructurePaper Feinheit</source>
        <translation>Texture (papier) : règle « Finesse », de grossier à fin.</translation>
    </message>
    <message>
        <source>tooltip MA MaskNonDetail Maske glätten</source>
        <translation>Adoucit les bords du masque.</translation>
    </message>
    <message>
        <source>tooltip LI Vignette Farbton</source>
        <translation>Vignetage : choisit la couleur « Teinte ».</translation>
    </message>
    <message>
        <source>tooltip MA MaskMinMax Maske anzeigen</source>
        <translation>Superpose le masque à l’image pour le contrôler.</translation>
    </message>
    <message>
        <source>tooltip LI StructureDust Größe</source>
        <translation>Texture (poussière) : règle « Taille ».</translation>
    </message>
    <message>
        <source>Spiegelung oben-unten</source>
        <translation>Miroir haut–bas</translation>
    </message>
    <message>
        <source>Detailtiefe</source>
        <translation>Profondeur des détails</translation>
    </message>
    <message>
        <source>Tilt Shift</source>
        <translation>Tilt-shift</translation>
    </message>
    <message>
        <source>Entrauschen Luminance (HD)</source>
        <translation>Réduction du bruit de luminance (HD)</translation>
    </message>
    <message>
        <source>tooltip CO ColorGradation Grün</source>
        <translation>Courbe par canal de couleur : courbe « Vert » : cliquez et faites glisser pour la modeler.</translation>
    </message>
    <message>
        <source>tooltip SM RadialBlur Länge</source>
        <translation>Flou radial : règle « Longueur », de court à long.</translation>
    </message>
</context>
<context>
    <name>HDRTimelineDockWidget</name>
    <message>
        <source>tooltip Timeline-Punkt einladen</source>
        <translation>Charger ce point d&apos;annulation</translation>
    </message>
    <message>
        <source>tooltip Timeline-Notiz editieren</source>
        <translation>Modifier la note de ce point d&apos;annulation</translation>
    </message>
    <message>
        <source>tooltip Timeline-Punkt löschen</source>
        <translation>Supprimer ce point d&apos;annulation</translation>
    </message>
    <message>
        <source>Undo-Eintrag</source>
        <translation>entrée d&apos;annulation</translation>
    </message>
    <message>
        <source>Undo-Einträge</source>
        <translation>entrées d&apos;annulation</translation>
    </message>
    <message>
        <source>verfügbar</source>
        <translation>disponible(s)</translation>
    </message>
    <message>
        <source>Notiz eintragen</source>
        <translation>Saisir une note</translation>
    </message>
    <message>
        <source>Geben Sie eine Notiz ein:</source>
        <translation>Saisissez une note :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Löschen eines Undo-Punktes</source>
        <translation>Supprimer un point d&apos;annulation</translation>
    </message>
    <message>
        <source>Soll dieser Undo-Punkt wirklich gelöscht werden?</source>
        <translation>Voulez-vous vraiment supprimer ce point d&apos;annulation ?</translation>
    </message>
    <message>
        <source>Ja</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>Nein</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message>
        <source>Der Undo-Punkt konnte nicht gelöscht werden:</source>
        <translation>Le point d&apos;annulation n&apos;a pas pu être supprimé :</translation>
    </message>
    <message>
        <source>Die Undo-Punkte konnten nicht umbenannt werden:</source>
        <translation>Les points d&apos;annulation n&apos;ont pas pu être renommés :</translation>
    </message>
    <message>
        <source>Die Notiz konnte nicht gespeichert werden:</source>
        <translation>La note n&apos;a pas pu être enregistrée :</translation>
    </message>
</context>
<context>
    <name>CCropBottomControls</name>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation>Redimensionner et enregistrer</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>tooltip Crop Window Abbrechen</source>
        <translation>Fermer sans enregistrer</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Abbrechen</source>
        <translation>Fermer sans recadrer</translation>
    </message>
    <message>
        <source>tooltip Crop Window Exposure Series Übernehmen</source>
        <translation>Recadrer toutes les images de la série d&apos;expositions</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset</source>
        <translation>Réinitialiser tous les réglages du recadrage</translation>
    </message>
    <message>
        <source>tooltip Crop Window Skalieren und Speichern</source>
        <translation>Choisir une taille cible plus petite et enregistrer</translation>
    </message>
    <message>
        <source>tooltip Crop Window Speichern</source>
        <translation>Accepter le recadrage et enregistrer</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Appliquer</translation>
    </message>
</context>
<context>
    <name>CCropSubtitleControls</name>
    <message>
        <source>Texteingabe</source>
        <translation>Légende</translation>
    </message>
    <message>
        <source>tooltip Crop Window Background</source>
        <translation>Fond sombre derrière le texte</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Large</source>
        <translation>Grand texte</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Normal</source>
        <translation>Texte moyen</translation>
    </message>
    <message>
        <source>tooltip Crop Window Font Small</source>
        <translation>Petit texte</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Bottom</source>
        <translation>Texte en bas</translation>
    </message>
    <message>
        <source>tooltip Crop Window Position Top</source>
        <translation>Texte en haut</translation>
    </message>
    <message>
        <source>tooltip Crop Window SubTitle</source>
        <translation>Texte inscrit dans l&apos;image enregistrée</translation>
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
        <translation>Tirage photo</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free</source>
        <translation>Libre</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB</source>
        <translation>Personnalisé</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Free_AB_Fixed</source>
        <translation>Format de l&apos;image</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Goldener_Schnitt</source>
        <translation>Nombre d&apos;or</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Instamatic_Filme</source>
        <translation>Film Instamatic</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Kleinbild_Halbformate</source>
        <translation>Demi-format 24 x 36</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Minox_Filme</source>
        <translation>Film Minox</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Gross</source>
        <translation>Moyen format 6 x 9</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Klassisch</source>
        <translation>Moyen format 6 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Kleinst</source>
        <translation>Moyen format 4,5 x 6</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Mittelformat_Rechteckig</source>
        <translation>Moyen format 6 x 7</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Monitor</source>
        <translation>Écran</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Pocket_Film</source>
        <translation>Film Pocket</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Portraet</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte</source>
        <translation>Carte postale</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_Gross</source>
        <translation>Grande carte postale</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US</source>
        <translation>Carte postale américaine</translation>
    </message>
    <message>
        <source>ItemDesc_Aspect_Postkarte_US_Gross</source>
        <translation>Grande carte postale américaine</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio</source>
        <translation>Format du recadrage</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value A</source>
        <translation>Format : largeur</translation>
    </message>
    <message>
        <source>tooltip Crop Window Aspect Ratio Value B</source>
        <translation>Format : hauteur</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Crop</source>
        <translation>Recadrage symétrique autour du centre</translation>
    </message>
    <message>
        <source>tooltip Crop Window Center Marking</source>
        <translation>Marquer le centre</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines Drittel</source>
        <translation>Lignes de repère en tiers</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral</source>
        <translation>Spirale d&apos;or</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipX</source>
        <translation>Inverser la spirale d&apos;or horizontalement</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenSpiral FlipY</source>
        <translation>Inverser la spirale d&apos;or verticalement</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines GoldenerSchnitt</source>
        <translation>Lignes de repère au nombre d&apos;or</translation>
    </message>
    <message>
        <source>tooltip Crop Window Helplines None</source>
        <translation>Aucune ligne de repère</translation>
    </message>
    <message>
        <source>tooltip Crop Window Reset Aspect Ratio</source>
        <translation>Réinitialiser la sélection au format</translation>
    </message>
</context>
<context>
    <name>CCropWindow</name>
    <message>
        <source>%1 x %2  Pixel  (%3 Megapixel)</source>
        <translation>%1 x %2  pixels  (%3 mégapixels)</translation>
    </message>
    <message>
        <source>Crop Window Exposure Series Title</source>
        <translation>Recadrer la série d&apos;expositions</translation>
    </message>
    <message>
        <source>Crop Window Title</source>
        <translation>Recadrer et enregistrer l&apos;image</translation>
    </message>
    <message>
        <source>tooltip Crop Window Image Crop Size</source>
        <translation>Taille du recadrage dans l&apos;image complète</translation>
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
        <translation>Résolution :</translation>
    </message>
    <message>
        <source>Crop Window Scale Parameter Headline</source>
        <translation>Préréglages</translation>
    </message>
    <message>
        <source>Crop Window Scale User Parameter Headline</source>
        <translation>Taille personnalisée</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1024</source>
        <translation>Écran, hauteur 1024</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1080</source>
        <translation>Écran, hauteur 1080</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1200</source>
        <translation>Écran, hauteur 1200</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_1440</source>
        <translation>Écran, hauteur 1440</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_2160</source>
        <translation>Écran, hauteur 2160</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_480</source>
        <translation>Écran, hauteur 480</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_600</source>
        <translation>Écran, hauteur 600</translation>
    </message>
    <message>
        <source>ScalePresetHeight_Monitor_768</source>
        <translation>Écran, hauteur 768</translation>
    </message>
    <message>
        <source>ScalePresetNone</source>
        <translation>Pas de redimensionnement</translation>
    </message>
    <message>
        <source>ScalePresetUser</source>
        <translation>Taille personnalisée</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Facebook_1200</source>
        <translation>Facebook, largeur 1200</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_1600</source>
        <translation>Flickr, largeur 1600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Flicker_2048</source>
        <translation>Flickr, largeur 2048</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Instagram_1080</source>
        <translation>Instagram, largeur 1080</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn1_1536</source>
        <translation>LinkedIn, largeur 1536</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_646</source>
        <translation>LinkedIn, largeur 646</translation>
    </message>
    <message>
        <source>ScalePresetWidth_LinkedIn_974</source>
        <translation>LinkedIn, largeur 974</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1024</source>
        <translation>Écran, largeur 1024</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1280</source>
        <translation>Écran, largeur 1280</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_1600</source>
        <translation>Écran, largeur 1600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_2560</source>
        <translation>Écran, largeur 2560</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_3840</source>
        <translation>Écran, largeur 3840</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Monitor_800</source>
        <translation>Écran, largeur 800</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_1000</source>
        <translation>Pinterest, largeur 1000</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Pinterest_600</source>
        <translation>Pinterest, largeur 600</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_400</source>
        <translation>Twitter, largeur 400</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Twitter_600</source>
        <translation>Twitter, largeur 1500</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_1280</source>
        <translation>Xing, largeur 1280</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Xing_984</source>
        <translation>Xing, largeur 984</translation>
    </message>
    <message>
        <source>ScalePresetWidth_Youtube_800</source>
        <translation>YouTube, largeur 800</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_1</source>
        <translation>1 mégapixel</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_10</source>
        <translation>10 mégapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_2</source>
        <translation>2 mégapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_20</source>
        <translation>20 mégapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_5</source>
        <translation>5 mégapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area2_50</source>
        <translation>50 mégapixels</translation>
    </message>
    <message>
        <source>ScalePreset_Area_100</source>
        <translation>Centième de la surface</translation>
    </message>
    <message>
        <source>ScalePreset_Area_16</source>
        <translation>Seizième de la surface</translation>
    </message>
    <message>
        <source>ScalePreset_Area_2</source>
        <translation>Moitié de la surface</translation>
    </message>
    <message>
        <source>ScalePreset_Area_25</source>
        <translation>Vingt-cinquième de la surface</translation>
    </message>
    <message>
        <source>ScalePreset_Area_4</source>
        <translation>Quart de la surface</translation>
    </message>
    <message>
        <source>ScalePreset_Area_9</source>
        <translation>Neuvième de la surface</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Facebook_820</source>
        <translation>Facebook, largeur 820</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Instagram_600</source>
        <translation>Instagram, largeur 600</translation>
    </message>
    <message>
        <source>ScalePresteWidth_LinkedIn_550</source>
        <translation>LinkedIn, largeur 550</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_1920</source>
        <translation>Écran, largeur 1920</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Monitor_640</source>
        <translation>Écran, largeur 640</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Twitter_1024</source>
        <translation>Twitter, largeur 1024</translation>
    </message>
    <message>
        <source>ScalePresteWidth_Youtube_2560</source>
        <translation>YouTube, largeur 2560</translation>
    </message>
    <message>
        <source>Skalieren und Speichern</source>
        <translation>Redimensionner et enregistrer</translation>
    </message>
    <message>
        <source>Skalierung:</source>
        <translation>Échelle :</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Zurück</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Abbrechen</source>
        <translation>Retour au recadrage</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Height Value</source>
        <translation>Hauteur cible en pixels</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Percent Value</source>
        <translation>Échelle en pourcentage de la taille du recadrage</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Presets</source>
        <translation>Préréglages de la taille cible</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Speichern</source>
        <translation>Enregistrer à la taille choisie</translation>
    </message>
    <message>
        <source>tooltip Crop Window Scale Width Value</source>
        <translation>Largeur cible en pixels</translation>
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
        <translation>Image originale</translation>
    </message>
    <message>
        <source>Compare Window Processed Image FAMILY_LUMORA</source>
        <translation>Image traitée</translation>
    </message>
</context>
<context>
    <name>CSuRe_PageControls</name>
    <message>
        <source>Compare Window Discard</source>
        <translation>Rejeter</translation>
    </message>
    <message>
        <source>tooltip Compare Window Discard</source>
        <translation>Rejette le résultat.</translation>
    </message>
    <message>
        <source>Compare Window Accept</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>tooltip Compare Window Accept</source>
        <translation>Ferme la fenêtre de comparaison.</translation>
    </message>
</context>
<context>
    <name>CSuRe_TopControls</name>
    <message>
        <source>Zoom Strength 0</source>
        <translation>x2</translation>
    </message>
    <message>
        <source>Zoom Strength 1</source>
        <translation>x3</translation>
    </message>
    <message>
        <source>Zoom Strength 2</source>
        <translation>x4</translation>
    </message>
    <message>
        <source>Zoom Strength 3</source>
        <translation>x5</translation>
    </message>
    <message>
        <source>Zoom Strength 4</source>
        <translation>x6</translation>
    </message>
    <message>
        <source>Zoom Strength 5</source>
        <translation>x7</translation>
    </message>
    <message>
        <source>Zoom Strength 6</source>
        <translation>x8</translation>
    </message>
    <message>
        <source>Zoom Strength 7</source>
        <translation>x9</translation>
    </message>
    <message>
        <source>Zoom Strength 8</source>
        <translation>x10</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode1</source>
        <translation>Vue partagée : originale à gauche, traitée à droite.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode0</source>
        <translation>Vue partagée : traitée à gauche, originale à droite.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode3</source>
        <translation>Côte à côte : originale à gauche, traitée à droite.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Display Mode2</source>
        <translation>Côte à côte : traitée à gauche, originale à droite.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Radar</source>
        <translation>Affiche un aperçu de l&apos;image entière avec la partie visible.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom</source>
        <translation>Active ou désactive la loupe sous le pointeur.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Strength</source>
        <translation>Grossissement de la loupe.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode0</source>
        <translation>Loupe centrée sur le pointeur.</translation>
    </message>
    <message>
        <source>tooltip Super Resolution Compare Window Zoom Mode1</source>
        <translation>Loupe à côté du pointeur.</translation>
    </message>
</context>
<context>
    <name>HDRPanoramaView</name>
    <message>
        <source>Panorama Viewer</source>
        <translation>Visionneuse panoramique</translation>
    </message>
    <message>
        <source>Panorama Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>tooltip Panoramaview reset</source>
        <translation>Rétablit la vue de départ : rotation lente et zoom 1.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseVertikalInvert</source>
        <translation>Inverse la direction verticale de la souris.</translation>
    </message>
    <message>
        <source>tooltip Panoramaview MouseHorizontalInvert</source>
        <translation>Inverse la direction horizontale de la souris.</translation>
    </message>
    <message>
        <source>Panorama Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>tooltip Panoramaview automatic</source>
        <translation>Survol automatique du panorama.</translation>
    </message>
    <message>
        <source>Panorama Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>tooltip Panoramaview verlassen</source>
        <translation>Ferme la visionneuse panoramique.</translation>
    </message>
</context>
<context>
    <name>HDRPresetCombineWindow</name>
    <message>
        <source>Voreinstellungen kombinieren</source>
        <translation>Combiner des préréglages</translation>
    </message>
    <message>
        <source>PostProcessing Preset A</source>
        <translation>Préréglage A</translation>
    </message>
    <message>
        <source>PostProcessing Preset B</source>
        <translation>Préréglage B</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox A</source>
        <translation>Le premier préréglage de la combinaison</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox B</source>
        <translation>Le second préréglage de la combinaison</translation>
    </message>
    <message>
        <source>tooltip Preset Groupbox Result</source>
        <translation>Le résultat de la combinaison</translation>
    </message>
    <message>
        <source>Addieren</source>
        <translation>Additionner</translation>
    </message>
    <message>
        <source>Kombinieren</source>
        <translation>Combiner</translation>
    </message>
    <message>
        <source>Kombinieren ausführen</source>
        <translation>Combiner les préréglages</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Kombinieren abbrechen</source>
        <translation>Annuler la combinaison</translation>
    </message>
    <message>
        <source>HDRPresetCombineWindow Addition</source>
        <translation>&lt;b&gt;Combiner des préréglages&lt;/b&gt;&lt;br/&gt;Le nouveau préréglage contient tous les effets du préréglage A suivis de tous les effets du préréglage B. « Combiner » l&apos;enregistre comme préréglage utilisateur sous le nom de votre choix.</translation>
    </message>
    <message>
        <source>Vergeben sie einen Namen:</source>
        <translation>Saisissez un nom :</translation>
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
        <translation>Le préréglage n&apos;a pas pu être enregistré.</translation>
    </message>
</context>
<context>
    <name>PPFilmTypePanel</name>
    <message>
        <source>Kein Filmtyp</source>
        <translation>Aucun type de film</translation>
    </message>
    <message>
        <source>Farbnegativ 100 - natürlich</source>
        <translation>Négatif couleur 100 - naturel</translation>
    </message>
    <message>
        <source>Farbnegativ 200 - warm</source>
        <translation>Négatif couleur 200 - chaud</translation>
    </message>
    <message>
        <source>Farbnegativ 400 - Porträt</source>
        <translation>Négatif couleur 400 - portrait</translation>
    </message>
    <message>
        <source>Farbnegativ 800 - Reportage</source>
        <translation>Négatif couleur 800 - reportage</translation>
    </message>
    <message>
        <source>Farbnegativ 1600 - Nacht</source>
        <translation>Négatif couleur 1600 - nuit</translation>
    </message>
    <message>
        <source>Diafilm 50 - brillant</source>
        <translation>Diapositive 50 - éclatant</translation>
    </message>
    <message>
        <source>Diafilm 100 - neutral</source>
        <translation>Diapositive 100 - neutre</translation>
    </message>
    <message>
        <source>Diafilm 100 - kühl</source>
        <translation>Diapositive 100 - froid</translation>
    </message>
    <message>
        <source>Diafilm cross-entwickelt</source>
        <translation>Diapositive en traitement croisé</translation>
    </message>
    <message>
        <source>Schwarzweiß 100 - fein</source>
        <translation>Noir et blanc 100 - fin</translation>
    </message>
    <message>
        <source>Schwarzweiß 400 - klassisch</source>
        <translation>Noir et blanc 400 - classique</translation>
    </message>
    <message>
        <source>Schwarzweiß 3200 - körnig</source>
        <translation>Noir et blanc 3200 - granuleux</translation>
    </message>
    <message>
        <source>Schwarzweiß - weich</source>
        <translation>Noir et blanc - doux</translation>
    </message>
    <message>
        <source>Schwarzweiß - Rotfilter</source>
        <translation>Noir et blanc - filtre rouge</translation>
    </message>
    <message>
        <source>Sepia - Kupfer</source>
        <translation>Sépia - cuivre</translation>
    </message>
    <message>
        <source>Selen - kühl</source>
        <translation>Sélénium - froid</translation>
    </message>
    <message>
        <source>Vergilbter Abzug</source>
        <translation>Tirage jauni</translation>
    </message>
    <message>
        <source>Sofortbild</source>
        <translation>Photo instantanée</translation>
    </message>
    <message>
        <source>Verblasster Film</source>
        <translation>Film délavé</translation>
    </message>
    <message>
        <source>Infrarot - Falschfarben</source>
        <translation>Infrarouge - fausses couleurs</translation>
    </message>
    <message>
        <source>Infrarot - Schwarzweiß</source>
        <translation>Infrarouge - noir et blanc</translation>
    </message>
    <message>
        <source>Bleichbadüberbrückung</source>
        <translation>Sans blanchiment</translation>
    </message>
    <message>
        <source>Kino - Blaugrün und Orange</source>
        <translation>Cinéma - bleu-vert et orange</translation>
    </message>
</context>
<context>
    <name>HDRLutArea</name>
    <message>
        <source>Die LUT des Projekts ist beschädigt und wurde nicht geladen.</source>
        <translation>La LUT du projet est endommagée et n&apos;a pas été chargée.</translation>
    </message>
</context>
</TS>
