/*
 * Stores the text in FinalText before calling OnSendAdvice, if set.
 */
#include "features/clubs/AskForAdviceViewModel.h"

void AskForAdviceViewModel::SendAdvice(const std::string& text)
{
    FinalText = text;
    if (OnSendAdvice)
        OnSendAdvice(text);
}
