// Where a skin comes from: markup text, a file of the skin folder, a markup id of the
// resource index, a module resource (whose includes are resources too) and the skin zip
// embedded in the executable.
#include <gtest/gtest.h>

#include <string>

#include "tests/builder/builder_test_support.h"
#include "ui/base/module_resources.h"
#include "ui/core/resource_index.h"
#include "ui/core/resource_settings.h"

namespace Nimbo::testing {
namespace {

// Copies the name into a std::wstring so that EXPECT_EQ compares the text, not two pointers.
std::wstring NameOf(CControlUI* control) {
  return control->GetName().Data();
}

TEST_F(BuilderTest, BuildsAFileOfTheSkinFolderAndAMarkupIdOfTheIndex) {
  // The markup declares utf-8, so the name's UTF-8 bytes must be read into the wide name checked
  // below.
  WriteSkinFile("forms/login.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<Window><Control name=\"\xE7\x99\xBB\xE5\xBD\x95\"/></Window>");
  CContainerUI byFile;
  CSkinBuilder fileBuilder;
  // The path is given with a backslash although the file was written with a forward slash, so the
  // builder must accept either separator.
  ASSERT_NE(fileBuilder.Build(L"forms\\login.xml", nullptr, nullptr, manager_.get(), &byFile),
            nullptr);
  ASSERT_EQ(byFile.GetCount(), 1);
  EXPECT_EQ(NameOf(byFile.ChildAt(0)), L"\u767B\u5F55");

  // The index maps the id to the same file, so building by the id must give the same single child.
  ASSERT_TRUE(ResourceIndex::Instance().LoadIndex(
      L"<Res><Xml id=\"BUILDER_LOGIN\" path=\"forms/login.xml\"/></Res>"));
  CContainerUI byId;
  CSkinBuilder idBuilder;
  ASSERT_NE(idBuilder.Build(L"BUILDER_LOGIN", nullptr, nullptr, manager_.get(), &byId), nullptr);
  EXPECT_EQ(byId.GetCount(), 1);
}

TEST_F(BuilderTest, AModuleResourceIncludesResourcesOfItsOwnType) {
  CContainerUI holder;
  CSkinBuilder builder;
  // Resource 140 is looked up with type "xml"; its includes are looked up as resources of that
  // same type, which is why the holder gets rows after the head.
  CControlUI* first =
      builder.Build(ResourceIdSource(140), L"xml", nullptr, manager_.get(), &holder);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(manager_->InitialSize(), (SIZE{200, 100}));
  // "65677" names resource 141 once cut to 16 bits.
  ASSERT_EQ(holder.GetCount(), 4);
  // Build answers the first control it added to the holder.
  EXPECT_EQ(first, holder.ChildAt(0));
  EXPECT_EQ(NameOf(holder.ChildAt(0)), L"head");
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(NameOf(holder.ChildAt(i)), L"resource row");

  CSkinBuilder wrongType;
  // The same id under another type finds no resource, so Build answers null.
  EXPECT_EQ(wrongType.Build(ResourceIdSource(140), L"PNG", nullptr, manager_.get(), &holder),
            nullptr);
}

TEST_F(BuilderTest, BuildsTheSkinZipEmbeddedInTheExecutable) {
  const ModuleResource zip = FindModuleResource(nullptr, L"IDR_ZIPRES", L"ZIPRES");
  ASSERT_TRUE(zip);
  ResourceSettings& settings = ResourceSettings::Instance();
  // With no skin folder set, "res.xml" and the paths it names are read from the zip held in
  // memory.
  settings.SetSkinFolder(L"");
  settings.SetSkinZipMemory(zip.data, zip.size, L"");
  ASSERT_TRUE(ResourceIndex::Instance().LoadIndex(L"res.xml"));

  CContainerUI holder;
  CSkinBuilder builder;
  CControlUI* content = builder.Build(L"XML_MAIN", nullptr, nullptr, manager_.get(), &holder);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(NameOf(content), L"content");
  EXPECT_EQ(manager_->InitialSize(), (SIZE{320, 240}));
  EXPECT_EQ(manager_->CaptionArea(), (RECT{0, 0, 0, 30}));
  EXPECT_TRUE(manager_->Shadow().ShadowEnabled());
  EXPECT_EQ(std::wstring(manager_->Shadow().ShadowImage().Data()), L"dot");
  EXPECT_EQ(manager_->Shadow().Spread(), 6);
  // The picture's zip entry is "parts/Dot.png".
  EXPECT_NE(manager_->ImageByName(L"parts\\dot.png"), nullptr);

  auto* container = static_cast<CContainerUI*>(content);
  ASSERT_EQ(container->GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(NameOf(container->ChildAt(i)), i < 2 ? L"row" : L"last");
    EXPECT_EQ(container->ChildAt(i)->FixedHeight(), 20);
  }
  EXPECT_EQ(std::wstring(container->ChildAt(0)->GetBkImage().Data()), L"dot");
  // ResourceSettings is a single instance, so the zip is cleared here for the tests that run after
  // this one.
  settings.SetSkinZipFile(L"", false, L"");
}

}  // namespace
}  // namespace Nimbo::testing
