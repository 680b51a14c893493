// The columns of the tables. tables.cpp says which table has which.
#pragma once

#include "app/statements.h"

namespace dv::app::field {

inline const Field line{"line", "c", 4111};  // of a page's text file

inline const Field nr{"nr", "c", 10};  // "n" and the page number; it joins the three result tables

inline const Field dt{"dt", "c", 60};   // document type
inline const Field ti{"ti", "c", 254};  // title
inline const Field so{"so", "c", 220};  // source
inline const Field vl{"vl", "c", 8};    // volume
inline const Field is{"is", "c", 8};    // issue
inline const Field pages{"pages", "c", 15};
inline const Field py{"py", "c", 12};     // date of publication
inline const Field tc{"tc", "c", 8};      // times cited
inline const Field cs{"cs", "c", 254};    // address
inline const Field sub{"sub", "c", 160};  // its leading parts
inline const Field inst{"inst", "c", 80};
inline const Field city{"city", "c", 80};
inline const Field country{"country", "c", 80};
inline const Field email{"email", "c", 80};
inline const Field abs{"abs", "m"};  // abstract
inline const Field pmid{"pmid", "c", 15};
inline const Field wos{"wos", "c", 20};  // accession number

// Left empty, for the programs that take the table further.
inline const Field an{"an", "c", 15};
inline const Field pubdate{"pubdate", "c", 20};
inline const Field la{"la", "c", 8};
inline const Field subset{"subset", "c", 50};
inline const Field chem{"chem", "c", 254};
inline const Field sn{"sn", "c", 20};
inline const Field nlm_id{"NLM_ID", "c", 20};
inline const Field pubcntry{"pubcntry", "c", 50};
inline const Field status{"status", "c", 50};
inline const Field date_creat{"date_creat", "c", 50};
inline const Field date_compl{"date_compl", "c", 50};
inline const Field no{"no", "c", 150};

inline const Field au{"au", "c", 80};
inline const Field aunr{"aunr", "n", 4};

inline const Field mh{"mh", "c", 80};  // MeSH heading
inline const Field qualif{"qualif", "c", 80};
inline const Field mhnr{"mhnr", "n", 4};

}  // namespace dv::app::field
