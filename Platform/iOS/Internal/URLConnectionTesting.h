#pragma once
// For the layer's own tests only: the certificate authorities HTTPS connections trust. A test that serves
// HTTPS with a throwaway authority names its PEM file here; empty restores the system's store. Verification
// itself is never switched off. Read when a connection starts.
#include <string>

namespace iOS::Testing {

void SetTrustedCertificateAuthorityFile(const std::string& pemPath);

}  // namespace iOS::Testing
