  // The game's rule (i18n/Language.cpp) over its table of languages: the first preferred language the game has decides; a list of others
  // means the others' language, one naming none the game's own.
  // The language the player chose in the game (the game keeps it in settings.ini and, for the
  // page's own texts before the game runs, here): its row, or nothing.
  function keptLanguage(table) {
    var code = null;
    try { code = localStorage.getItem("kobrlin-language"); } catch (e) {}
    for (var k = 0; k < table.languages.length; k++)
      if (table.languages[k].code === code) return table.languages[k];
    return null;
  }
  function chooseLanguage(table, preferred) {
    var others = false;
    for (var i = 0; i < preferred.length; i++) {
      var code = String(preferred[i]).replace(/^[ \t]+/, "").split(";")[0].split(/[_\-.@]/)[0].toLowerCase();
      if (!code || code === "c" || code === "posix") continue;
      for (var j = 0; j < table.languages.length; j++)
        if (table.languages[j].names.indexOf(code) >= 0) return table.languages[j];
      others = true;
    }
    var wanted = others ? table.others : table.game;
    for (var k = 0; k < table.languages.length; k++)
      if (table.languages[k].code === wanted) return table.languages[k];
  }
