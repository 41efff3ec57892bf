#pragma once

// Names of the keying service's JSON API that callers share: the query items
// that name one review feedback (its keyer and reviewer batch ids), and the
// members of the reply that exchanges an authorization code for a login
// name and access token, with the code of a successful reply.
inline constexpr char kVUKWJSONQueryItemKeyerBatchInstanceId[] = "keyerBatchInstanceId";
inline constexpr char kVUKWJSONQueryItemReviewerBatchInstanceId[] = "reviewerBatchInstanceId";
inline constexpr char kVUKWJSONCredentialCodeKey[] = "code";
inline constexpr char kVUKWJSONCredentialLoginKey[] = "login";
inline constexpr char kVUKWJSONCredentialTokenKey[] = "token";
inline constexpr char kVUKWJSONCredentialSuccessCode[] = "OK";
