#include "game/core/xml_manager.h"

#include "eng/scene/resources.h"

namespace nautilo {

namespace {
// XML text resources are plain data (eng_data knows nothing of the resource
// registry), so the loader is registered here, on first use, unless the app
// registered one already.
void EnsureXmlLoader() {
  if (eng::Resources::HasLoader<eng::XmlTable>()) return;
  eng::Resources::RegisterLoader<eng::XmlTable>({".xml"},
                                                [](const std::string& fullPath, const std::string& /*resourcePath*/) {
    return std::make_shared<eng::XmlTable>(eng::XmlTable::Load(fullPath + ".xml"));
  });
}
}  // namespace

std::shared_ptr<const eng::XmlTable> XmlManager::LoadTable(const std::string& fileName) {
  EnsureXmlLoader();
  return eng::Resources::Load<eng::XmlTable>("Xml/" + fileName);
}

}  // namespace nautilo
