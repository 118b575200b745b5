/*
 * Lists the fields of the store identity and the support mail settings for reflection.
 */
#include "foundation/config/PlatformInfo.h"

#include "runtime/reflection/Describe.h"

DESCRIBE(Vessa::PlatformInfo)
{
    FIELDS(DisplayName, ApplicationName, AppId, FolderName, NotificationSenderId);
}
DESCRIBE(Vessa::EmailInfo)
{
    FIELDS(DearPerson, Email, IssueEmail, SendContent, WithDebugInfo, ExtraTitle);
}
