"""The words on the window pictures, per language.

Czech is the game's own lettering. English takes the same boxes, so its words are chosen to fit
them: SLOW and FAST for POMALU and RYCHLE, NAME for NICK, DON'T SAVE for NEUKLADAT, LINKS for
ODKAZY, KEYS for KLÁVESY. The names of the workshop and of the media partner are their own and
stay as they are.

Slovak, Polish and German follow po/glossary.md: START, OK and GAME OVER stay as they are
everywhere, as they do in Czech; the rest is each language's own word, shrunk to its box where
it is longer.
"""

LANGUAGES = ("cs", "en", "sk", "pl", "de")

WORDS = {
    "cs": {
        "exit": "EXIT", "slow": "POMALU", "fast": "RYCHLE",
        "game_over": "GAME OVER", "nick": "NICK", "ok": "OK", "no_save": "NEUKLADAT", "score": "SKORE",
        "save_note": ("Skóre lze uložit jen tehdy,", "když je vyšší než předchozí."),
        "menu": {"start": "START", "help": "HELP", "score": "SCORE", "links": "ODKAZY", "exit": "EXIT"},
        "best_score": ("Nejvyšší skóre", "s hodnotou:"),
        "reached_by": ("bylo dosaženo", "hráčem:"),
        "made_by": "Hru pro vás vyrobila",
        "media_partner": "Mediální partner:",
        "media_partner_card": "mediální partner",
        "credit": "hru pro vás vyrobila Sněhová dílna",
        "banner": "Sněhová dílna a Vánoční pošta přejí veselé Vánoce",
        "keys_title": "OVLÁDÁNÍ", "keys_button": "KLÁVESY", "back_button": "ZPĚT",
        "keys": {
            "arrows": "otáčí Santou doleva a doprava",
            "pause": "pauza, znovu = pokračovat",
            "escape": "pauza, podruhé do menu; zavře okno",
            "music": "hudba zapnout a vypnout",
            "size": "velikost okna",
            "full": "celá obrazovka",
            "pad": "křížek otáčí, Start pauza, A potvrdí, B zpět",
            "touch": "na telefonu: ťukni vlevo nebo vpravo od čtverce",
        },
        # The help on a device with touch: the same text, the first sentence of taps.
        "help_touch": ("Ťukáním vlevo nebo vpravo od čtverce otáčej Santou ke třem "
                       "domům malé vesničky. V každém domě bydlí někdo jiného pohlaví a věku. Shora "
                       "padají dárky, ale ne každý dárek se hodí každému. Komu který dárek udělá "
                       "radost, napoví obrázky obyvatel. Každý doručený dárek body přidá, nebo ubere. "
                       "Máš tři životy a o jeden přijdeš za každý dárek, který nechytíš. Hra trvá dvě "
                       "minuty. Hodně štěstí a veselé Vánoce!"),
        "help": ("Šipkami doleva a doprava otáčej postavičkou Santa Clause ke třem domům malé "
                 "vesničky. V každém domě bydlí někdo jiného pohlaví a věku. Shora padají dárky, "
                 "ale ne každý dárek se hodí každému. Komu který dárek udělá radost, napoví obrázky "
                 "obyvatel. Každý doručený dárek body přidá, nebo ubere. Máš tři životy a o jeden "
                 "přijdeš za každý dárek, který nechytíš. Hra trvá dvě minuty. "
                 "Hodně štěstí a veselé Vánoce!"),
    },
    "en": {
        "exit": "EXIT", "slow": "SLOW", "fast": "FAST",
        "game_over": "GAME OVER", "nick": "NAME", "ok": "OK", "no_save": "DON'T SAVE", "score": "SCORE",
        "save_note": ("A score can be saved only", "if it beats the one before."),
        "menu": {"start": "START", "help": "HELP", "score": "SCORE", "links": "LINKS", "exit": "EXIT"},
        "best_score": ("The best score", "so far:"),
        "reached_by": ("was reached", "by the player:"),
        "made_by": "Made for you by",
        "media_partner": "Media partner:",
        "media_partner_card": "media partner",
        "credit": "made for you by Sněhová dílna",
        "banner": "Merry Christmas from Sněhová dílna and Vánoční pošta",
        "keys_title": "CONTROLS", "keys_button": "KEYS", "back_button": "BACK",
        "keys": {
            "arrows": "turn Santa left and right",
            "pause": "pause, again to resume",
            "escape": "pause, twice for the menu; closes a panel",
            "music": "music on and off",
            "size": "window size",
            "full": "full screen",
            "pad": "D-pad turns, Start pauses, A OK, B back",
            "touch": "on a phone: tap left or right of the square",
        },
        "help_touch": ("Tap left or right of the square to turn Santa towards the three "
                       "houses of a small village. In each house lives someone of a different sex and "
                       "age. Gifts fall from above, but not every gift suits everyone: the pictures of "
                       "the people tell who likes what. Each gift delivered adds or takes away points. "
                       "You have three lives and lose one for each gift you miss. The game lasts two "
                       "minutes. Good luck and a merry Christmas!"),
        "help": ("Turn little Santa Claus with the left and right arrow keys towards the three "
                 "houses of a small village. In each house lives someone of a different sex and "
                 "age. Gifts fall from above, but not every gift suits everyone: the pictures of "
                 "the people tell who likes what. Each gift delivered adds or takes away points. "
                 "You have three lives and lose one for each gift you miss. The game lasts two "
                 "minutes. Good luck and a merry Christmas!"),
    },
    "sk": {
        "exit": "KONIEC", "slow": "POMALY", "fast": "RÝCHLO",
        "game_over": "GAME OVER", "nick": "MENO", "ok": "OK", "no_save": "NEUKLADAŤ", "score": "SKÓRE",
        "save_note": ("Skóre sa dá uložiť len vtedy,", "keď je vyššie ako to predošlé."),
        "menu": {"start": "START", "help": "POMOC", "score": "SKÓRE", "links": "ODKAZY", "exit": "KONIEC"},
        "best_score": ("Najvyššie skóre", "s hodnotou:"),
        "reached_by": ("dosiahol", "hráč:"),
        "made_by": "Hru pre vás vyrobila",
        "media_partner": "Mediálny partner:",
        "media_partner_card": "mediálny partner",
        "credit": "hru pre vás vyrobila Sněhová dílna",
        "banner": "Sněhová dílna a Vánoční pošta prajú veselé Vianoce",
        "keys_title": "OVLÁDANIE", "keys_button": "KLÁVESY", "back_button": "SPÄŤ",
        "keys": {
            "arrows": "otáčajú Santom doľava a doprava",
            "pause": "pauza, znova = pokračovať",
            "escape": "pauza, druhýkrát do menu; zavrie okno",
            "music": "hudbu zapnúť a vypnúť",
            "size": "veľkosť okna",
            "full": "celá obrazovka",
            "pad": "krížik otáča, Start pauza, A potvrdí, B späť",
            "touch": "na telefóne: ťukni vľavo alebo vpravo od štvorca",
        },
        "help_touch": ('Ťukaním vľavo alebo vpravo od štvorca otáčaj Santom k trom domom malej dedinky. V každom dome býva niekto iného pohlavia a veku. Zhora padajú darčeky, ale nie každý darček sa hodí každému. Kto sa z čoho poteší, prezradia obrázky obyvateľov. Každý doručený darček body pridá, alebo uberie. Máš tri životy a o jeden prídeš za každý darček, ktorý nechytíš. Hra trvá dve minúty. Veľa šťastia a veselé Vianoce!'),
        "help": ('Šípkami doľava a doprava otáčaj Santom k trom domom malej dedinky. V každom dome býva niekto iného pohlavia a veku. Zhora padajú darčeky, ale nie každý darček sa hodí každému. Kto sa z čoho poteší, prezradia obrázky obyvateľov. Každý doručený darček body pridá, alebo uberie. Máš tri životy a o jeden prídeš za každý darček, ktorý nechytíš. Hra trvá dve minúty. Veľa šťastia a veselé Vianoce!'),
    },
    "pl": {
        "exit": "KONIEC", "slow": "WOLNO", "fast": "SZYBKO",
        "game_over": "GAME OVER", "nick": "NICK", "ok": "OK", "no_save": "NIE ZAPISUJ", "score": "WYNIK",
        "save_note": ("Wynik zapiszesz tylko wtedy,", "gdy pobije poprzedni."),
        "menu": {"start": "START", "help": "POMOC", "score": "WYNIKI", "links": "LINKI", "exit": "WYJŚCIE"},
        "best_score": ("Najlepszy wynik", "to:"),
        "reached_by": ("a zdobył go", "gracz:"),
        "made_by": "Grę dla was zrobiła",
        "media_partner": "Partner medialny:",
        "media_partner_card": "partner medialny",
        "credit": "grę dla was zrobiła Sněhová dílna",
        "banner": "Sněhová dílna i Vánoční pošta życzą wesołych Świąt",
        "keys_title": "STEROWANIE", "keys_button": "KLAWISZE", "back_button": "WRÓĆ",
        "keys": {
            "arrows": "obracają Mikołaja w lewo i w prawo",
            "pause": "pauza, jeszcze raz = dalej",
            "escape": "pauza, drugi raz do menu; zamyka okno",
            "music": "muzyka wł. i wył.",
            "size": "rozmiar okna",
            "full": "pełny ekran",
            "pad": "krzyżak obraca, Start pauza, A zatwierdza, B wstecz",
            "touch": "na telefonie: stuknij z lewej lub z prawej kwadratu",
        },
        "help_touch": ('Stukaj z lewej lub z prawej kwadratu i obracaj Mikołaja ku trzem domom we wsi. W każdym mieszka ktoś innej płci i w innym wieku. Z góry lecą prezenty, ale nie każdy pasuje każdemu: kto się z czego ucieszy, zdradzą obrazki mieszkańców. Każdy doręczony prezent da punkty albo je zabierze. Masz trzy życia, a każdy niezłapany prezent zabiera jedno. Gra trwa dwie minuty. Powodzenia i wesołych Świąt!'),
        "help": ('Strzałkami w lewo i w prawo obracaj Mikołaja ku trzem domom we wsi. W każdym mieszka ktoś innej płci i w innym wieku. Z góry lecą prezenty, ale nie każdy pasuje każdemu: kto się z czego ucieszy, zdradzą obrazki mieszkańców. Każdy doręczony prezent da punkty albo je zabierze. Masz trzy życia, a każdy niezłapany prezent zabiera jedno. Gra trwa dwie minuty. Powodzenia i wesołych Świąt!'),
    },
    "de": {
        "exit": "ENDE", "slow": "LANGSAM", "fast": "SCHNELL",
        "game_over": "GAME OVER", "nick": "NAME", "ok": "OK", "no_save": "VERWERFEN", "score": "PUNKTE",
        "save_note": ("Gespeichert wird nur,", "was den alten Rekord schlägt."),
        "menu": {"start": "START", "help": "HILFE", "score": "PUNKTE", "links": "LINKS", "exit": "ENDE"},
        "best_score": ("Der Rekord", "steht bei:"),
        "reached_by": ("aufgestellt", "von:"),
        "made_by": "Für euch gebaut von",
        "media_partner": "Medienpartner:",
        "media_partner_card": "Medienpartner",
        "credit": "für euch gebaut von Sněhová dílna",
        "banner": "Frohe Weihnachten von Sněhová dílna und Vánoční pošta",
        "keys_title": "STEUERUNG", "keys_button": "TASTEN", "back_button": "ZURÜCK",
        "keys": {
            "arrows": "drehen den Weihnachtsmann",
            "pause": "Pause, nochmal = weiter",
            "escape": "Pause, zweimal ins Menü; schließt ein Fenster",
            "music": "Musik an und aus",
            "size": "Fenstergröße",
            "full": "Vollbild",
            "pad": "Kreuz dreht, Start Pause, A OK, B zurück",
            "touch": "am Handy: links oder rechts vom Quadrat tippen",
        },
        "help_touch": ('Tipp neben das Quadrat, links oder rechts: So drehst du den Weihnachtsmann. In jedem wohnt wer anderes, jung oder alt, Mann oder Frau. Von oben fallen Geschenke, doch nicht jedes passt zu jedem: Wer sich worüber freut, verraten die Bilder. Jedes bringt Punkte oder kostet welche. Drei Leben hast du, jedes verpasste Geschenk kostet eins. Eine Runde dauert zwei Minuten. Viel Glück und frohe Weihnachten!'),
        "help": ('Mit den Pfeiltasten drehst du den Weihnachtsmann zu den drei Häusern im Dorf. In jedem wohnt wer anderes, jung oder alt, Mann oder Frau. Von oben fallen Geschenke, doch nicht jedes passt zu jedem: Wer sich worüber freut, verraten die Bilder. Jedes bringt Punkte oder kostet welche. Drei Leben hast du, jedes verpasste Geschenk kostet eins. Eine Runde dauert zwei Minuten. Viel Glück und frohe Weihnachten!'),
    },
}


def words(lang):
    return WORDS[lang]
