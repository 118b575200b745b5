#pragma once

#include <string>

namespace Vessa::Services::Email::EmailService {

inline bool IsEmailAvailable()
{
    return true;
}

/// Opens the player's mail program. Several recipients are joined by commas.
void ShowEmailComposer(const std::string& toAddress, const std::string& subject, const std::string& body);

}

namespace Vessa::Services::WebPage::WebPageService {

/// Opens the page in the player's browser.
void ShowWebView(const std::string& url);

}
