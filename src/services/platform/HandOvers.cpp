/*
 * Hands mail and web pages to the desktop with the arguments unchanged, and reports nothing back
 * to the caller.
 */
#include "services/platform/HandOvers.h"

#include "device/Desktop.h"

void Vessa::Services::Email::EmailService::ShowEmailComposer(const std::string& toAddress, const std::string& subject,
                                                             const std::string& body)
{
    Desktop::ComposeEmail(toAddress, subject, body);
}

void Vessa::Services::WebPage::WebPageService::ShowWebView(const std::string& url)
{
    Desktop::OpenUrl(url);
}
