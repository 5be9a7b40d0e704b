#include "Runtime/Text/TextRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Text/Font.h"

void RegisterTextClassLifecycles()
{
    using TextRenderingPrivate::Font;
    SetClassLifecycleCallbacks(Font::GetClassIDStatic(), &Font::RegisterClass, &Font::InitializeClass, nullptr,
                               &Font::CleanupClass);
}
