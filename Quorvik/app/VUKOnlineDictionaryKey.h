#pragma once

#include "VUKDictionaryKeyProvider.h"

class VUKOnlineService;

// The dictionary key and vector the online service fetched at sign-in (and
// keeps in "k.bin" and "iv.bin"), as the validators' dictionary readers ask
// for them: the shipped dictionaries are decrypted with them while the
// service holds a key, and read as they are while it holds none.
class VUKOnlineDictionaryKey : public VUKDictionaryKeyProvider {
public:
    explicit VUKOnlineDictionaryKey(const VUKOnlineService &service) : m_service(service) { }

    QByteArray symKey() const override;
    QByteArray initialVector() const override;

private:
    const VUKOnlineService &m_service;
};
