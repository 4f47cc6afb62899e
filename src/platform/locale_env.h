// The user's preferred interface languages, from the locale environment.
#pragma once

#include <string>
#include <vector>

namespace moss {

// Language tags in order of preference, such as "pt_BR" or "de": the entries of LANGUAGE when it
// is set, else the one locale of LC_ALL, LC_MESSAGES or LANG (the first that is set), each cut
// before "." and "@". The locales "C" and "POSIX", and an environment without any, give "en".
std::vector<std::string> preferred_language_tags();

}  // namespace moss
