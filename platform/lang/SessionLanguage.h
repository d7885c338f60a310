#pragma once

namespace plat {

class LangDispatcher;

// The library's own language dispatcher, whose language is the session's:
// the platform's own texts (the refusal of a typed value) follow it.
// Without one they are Portuguese.
void setSessionDispatcher(LangDispatcher *dispatcher);
LangDispatcher *sessionDispatcher();
// The session's language number: 1 Portuguese, 2 Spanish, 3 English.
int sessionLanguage();
// Where a text of language stands among its Portuguese, Spanish and
// English forms (0 to 2); a language outside them reads Portuguese.
int languageIndex(int language);

} // namespace plat
