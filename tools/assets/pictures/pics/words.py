"""The words on the window pictures, per language.

Czech is the game's own lettering. English takes the same boxes, so its words are chosen to fit
them: SLOW and FAST for POMALU and RYCHLE, NAME for NICK, DON'T SAVE for NEUKLADAT, LINKS for
ODKAZY, KEYS for KLÁVESY. The names of the workshop and of the media partner are their own and
stay as they are.
"""

LANGUAGES = ("cs", "en")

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
}


def words(lang):
    return WORDS[lang]
