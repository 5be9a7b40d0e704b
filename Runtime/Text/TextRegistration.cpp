/*
 * Gives the class registry the static functions that set up and tear down the three text classes,
 * with null where a class supplies none.
 */
#include "Runtime/Text/TextRegistration.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextMesh.h"

void RegisterTextClassLifecycles()
{
    using TextRenderingPrivate::Font;
    // Font alone supplies a clean-up here, the counterpart of its InitializeClass; GUIText
    // supplies registration only.
    SetClassLifecycleCallbacks(Font::GetClassIDStatic(), &Font::RegisterClass, &Font::InitializeClass, nullptr,
                               &Font::CleanupClass);
    using TextRenderingPrivate::TextMesh;
    SetClassLifecycleCallbacks(TextMesh::GetClassIDStatic(), &TextMesh::RegisterClass, &TextMesh::InitializeClass,
                               nullptr, nullptr);
    using TextRenderingPrivate::GUIText;
    SetClassLifecycleCallbacks(GUIText::GetClassIDStatic(), &GUIText::RegisterClass, nullptr, nullptr, nullptr);
}
